/*
 * Checks the parser for the "corvane-effect" text format and the effect object built from such a
 * text. Three tests call EffectDescription::Parse through a local helper: on the shipped shader
 * files, on short texts that take the pass states through their keywords, and on broken texts that
 * must fail with a telling message. The last test builds an Effect on a fake device and follows it
 * through lookups, the Begin and BeginPass order and cloning, then compares the fake backend's
 * call log.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/Effect.h"
#include "platform/gfx/EffectDescription.h"
#include "platform/gfx/Extensions.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "platform/gfx/fake/FakeDevice.h"
#include "support/DataFiles.h"

using namespace Platform::Gfx;

namespace {

// Reads from the demo data's shd folder, so the test of the shipped effects needs those files, and
// an edit to a shader file can break it with no change in the parser.
std::string ReadShader(const std::string& name) {
    return TestSupport::ReadDemoFile("shd/" + name);
}

// Hands over pointer and length rather than a C string, so that a zero byte inside the text still
// reaches the parser; the "not a text" case depends on it.
bool Parse(const std::string& text, EffectDescription& out, std::string& error) {
    return EffectDescription::Parse(text.data(), text.size(), out, error);
}

} // namespace

TEST(EffectDescriptionTest, ShippedEffectsParseWithTheirStates) {
    struct Case { const char* name; EffectBlend blend; TextureFilter filter; };
    const Case cases[] = {
        {"gui", EffectBlend::Alpha, TextureFilter::Point},
        {"quad", EffectBlend::Alpha, TextureFilter::Point},
        {"fullscreen", EffectBlend::Alpha, TextureFilter::Linear},
        {"w2dparticle_norm", EffectBlend::Alpha, TextureFilter::Linear},
        {"w2dparticle_intense", EffectBlend::Additive, TextureFilter::Linear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectDescription d;
        std::string error;
        ASSERT_TRUE(Parse(ReadShader(c.name), d, error)) << error;
        // The size is asserted, not just expected, before an element is read: with an empty vector
        // the index on the next line would be out of range. The pass is fetched with at(0), which
        // throws instead.
        ASSERT_EQ(d.parameters.size(), 1u);
        EXPECT_EQ(d.parameters[0].semantic, "DiffMap0");
        ASSERT_EQ(d.techniques.size(), 1u);
        ASSERT_EQ(d.techniques[0].annotations.size(), 1u);
        EXPECT_EQ(d.techniques[0].annotations[0].name, "Mask");
        const EffectPass& pass = d.techniques[0].passes.at(0);
        EXPECT_EQ(pass.program, "textured");
        EXPECT_EQ(pass.blend, c.blend);
        EXPECT_EQ(pass.cull, Cull::None);
        ASSERT_EQ(pass.samplers.size(), 1u);
        EXPECT_EQ(pass.samplers[0].filter, c.filter);
    }
    // The dictionary lists exactly the five, one id a line.
    EXPECT_EQ(ReadShader("shaders.dic"), "shd:gui\nshd:quad\nshd:fullscreen\nshd:w2dparticle_norm\nshd:w2dparticle_intense\n");
}

TEST(EffectDescriptionTest, PassStatesTakeEachOfTheirKeywords) {
    // Stops inside pass p, right after its program, so the lines of a case are read as that pass's
    // states.
    const std::string head = "corvane-effect 1\nparameter t texture semantic S\ntechnique a\npass p\nprogram textured\n";
    struct Case { const char* states; EffectBlend blend; uint32_t cull; TextureFilter filter; uint32_t address; };
    // Between them the rows use three blends, three cull modes, two filters and three address
    // modes, but not their combinations: a keyword that works only beside certain others would not
    // show here.
    const Case cases[] = {
        {"blend none\ncull none\nsampler t stage 0 filter point address clamp\n", EffectBlend::None, Cull::None,
         TextureFilter::Point, TextureAddress::Clamp},
        {"blend alpha\ncull cw\nsampler t stage 0 filter linear address wrap\n", EffectBlend::Alpha, Cull::Clockwise,
         TextureFilter::Linear, TextureAddress::Wrap},
        {"blend additive\ncull ccw\nsampler t stage 0 filter point address mirror\n", EffectBlend::Additive,
         Cull::CounterClockwise, TextureFilter::Point, TextureAddress::Mirror},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.states);
        EffectDescription d;
        std::string error;
        ASSERT_TRUE(Parse(head + c.states, d, error)) << error;
        const EffectPass& pass = d.techniques.at(0).passes.at(0);
        EXPECT_EQ(pass.blend, c.blend);
        EXPECT_EQ(pass.cull, c.cull);
        ASSERT_EQ(pass.samplers.size(), 1u);
        EXPECT_EQ(pass.samplers[0].filter, c.filter);
        EXPECT_EQ(pass.samplers[0].address, c.address);
    }
}

TEST(EffectDescriptionTest, RejectsBrokenTextsNamingTheLine) {
    const std::string head = "corvane-effect 1\nparameter t texture semantic S\n";
    // The text is a std::string because the last case holds a zero byte. Its length is given by
    // hand, 16 characters, the zero and the newline making 18; without it the string would end at
    // the zero and lose what the case is about.
    struct Case { std::string text; const char* error; };
    const Case cases[] = {
        {"", "empty effect"},
        {"corvane-effect 2\n", "line 1"},
        {head, "no technique"},
        {head + "technique a\n", "has no pass"},
        {head + "technique a\npass p\n", "names no program"},
        {head + "technique a\npass p\nprogram phong\n", "line 5"},
        {head + "technique a\npass p\nprogram textured\nblend multiply\n", "line 6"},
        {head + "technique a\npass p\nprogram textured\ncull both\n", "line 6"},
        {head + "technique a\npass p\nprogram textured\nsampler t stage 0 filter cubic address clamp\n", "filter must be"},
        {head + "technique a\npass p\nprogram textured\nsampler t stage 0 filter point address border\n", "address must be"},
        {head + "technique a\npass p\nprogram textured\nsampler u stage 0 filter point address clamp\n", "unknown parameter"},
        {head + "technique a\npass p\nprogram textured\nsampler t stage 9 filter point address clamp\n", "stage must be"},
        {head + "technique a\npass p\nprogram textured\nsampler t stage 0 filter point address clamp\n"
                "sampler t stage 0 filter point address clamp\n", "two samplers"},
        {head + "technique a\nannotation Mask string \"open\n", "unterminated"},
        {head + "parameter t texture\n", "declared twice"},
        {head + "technique a\npass p\nprogram textured\nwhatever\n", "unknown keyword"},
        {std::string("corvane-effect 1\0\n", 18), "not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EffectDescription d;
        std::string error;
        EXPECT_FALSE(Parse(c.text, d, error));
        // The expected text is only a piece of the message, so the wording around it may change;
        // on a mismatch the whole message is printed.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Several cases fail only after "technique a" has been read, so this checks that a failed
        // parse hands back no half-read technique.
        EXPECT_TRUE(d.techniques.empty());
    }
}

// What the shader instances read: parameters by semantic, techniques with
// their Mask annotation, the pass protocol, clones, texture binding.
TEST(EffectDescriptionTest, EffectAnswersHandlesAnnotationsAndProtocol) {
    // Locals are destroyed in reverse order: the effects declared further down go first, then the
    // device, and the backend last, whose log the device was given.
    FakeBackend backend;
    ScopedBackend installed(backend);
    FakeDevice device(backend.GetLog(), PresentParameters{});
    // The three techniques differ on purpose: Tinted has a mask with spaces and a bar inside its
    // quotes, and Bare has no annotation at all. The indentation and the # remark check that the
    // parser passes over both.
    const std::string text =
        "corvane-effect 1\n"
        "parameter diffuse texture semantic DiffMap0\n"
        "parameter other texture\n"
        "technique Plain  # the default\n"
        "    annotation Mask string \"\"\n"
        "    pass p0\n"
        "        program textured\n"
        "        sampler diffuse stage 0 filter point address clamp\n"
        "technique Tinted\n"
        "    annotation Mask string \"Tint | Glow\"\n"
        "    pass p0\n"
        "        program colour\n"
        "technique Bare\n"
        "    pass p0\n"
        "        program colour\n";
    Ref<Effect> effect;
    std::string errors;
    ASSERT_EQ(Extensions::CreateEffect(&device, text.data(), static_cast<uint32_t>(text.size()), nullptr, nullptr, 0, nullptr,
                                       effect.Out(), &errors),
              Results::Ok)
        << errors;
    EffectDesc desc;
    effect->GetDesc(desc);
    EXPECT_EQ(desc.parameters, 2u);
    EXPECT_EQ(desc.techniques, 3u);
    ParameterDesc p;
    // Indexes follow the order of declaration, so 1 is "other". It was declared without a
    // semantic, which comes back as null and not as an empty string.
    ASSERT_EQ(effect->GetParameterDesc(effect->GetParameter(nullptr, 1), p), Results::Ok);
    EXPECT_STREQ(p.name, "other");
    EXPECT_EQ(p.semantic, nullptr);
    // The semantic is found whatever its case: "diffmap0" gives the handle of the parameter
    // declared with DiffMap0. One index past the two parameters gives null.
    EXPECT_EQ(effect->GetParameterBySemantic(nullptr, "diffmap0"), effect->GetParameter(nullptr, 0));
    EXPECT_EQ(effect->GetParameter(nullptr, 2), nullptr);

    const char* mask = nullptr;
    EXPECT_EQ(effect->GetString(effect->GetAnnotationByName(effect->GetTechnique(1), "Mask"), &mask), Results::Ok);
    EXPECT_STREQ(mask, "Tint | Glow");
    // Technique 2 is Bare: an annotation that is not there gives a null handle.
    EXPECT_EQ(effect->GetAnnotationByName(effect->GetTechnique(2), "Mask"), nullptr);
    EXPECT_EQ(effect->GetString(reinterpret_cast<EffectHandle>(&text), &mask), Results::InvalidCall);  // not one of its handles
    TechniqueDesc t;
    ASSERT_EQ(effect->GetTechniqueDesc(effect->GetTechnique(1), t), Results::Ok);
    EXPECT_STREQ(t.name, "Tinted");

    EXPECT_EQ(effect->BeginPass(0), Results::InvalidCall);  // before Begin
    ASSERT_EQ(effect->SetTechnique(effect->GetTechnique(1)), Results::Ok);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, EffectFlags::DoNotSaveState), Results::Ok);
    EXPECT_EQ(passes, 1u);
    EXPECT_EQ(effect->SetTechnique(effect->GetTechnique(0)), Results::InvalidCall);  // not inside Begin
    // Tinted has one pass, so 1 is out of range. The refusal must leave the effect between Begin
    // and End, since pass 0 is begun right after it.
    EXPECT_EQ(effect->BeginPass(1), Results::InvalidCall);
    EXPECT_EQ(effect->BeginPass(0), Results::Ok);
    EXPECT_EQ(effect->CommitChanges(), Results::Ok);
    EXPECT_EQ(effect->EndPass(), Results::Ok);
    EXPECT_EQ(effect->End(), Results::Ok);

    Ref<Effect> clone;
    // The original still has Tinted as its technique here, so the next check shows that the
    // current technique is not carried over to a clone.
    ASSERT_EQ(effect->CloneEffect(&device, clone.Out()), Results::Ok);
    EXPECT_EQ(clone->GetCurrentTechnique(), clone->GetTechnique(0));  // a clone starts at the first technique
    // The second entry is the call refused between Begin and End: the fake logs a call even when
    // it answers InvalidCall. Cloning adds no entry, although the clone has a current technique.
    EXPECT_EQ(backend.GetLog().Calls("Effect::SetTechnique"), (std::vector<std::string>{
                                                                  "Effect::SetTechnique(Effect#1, \"Tinted\")",
                                                                  "Effect::SetTechnique(Effect#1, \"Plain\")",
                                                              }));
}
