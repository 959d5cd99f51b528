/*
 * Runs the shader server on a fake device and reads its effects from a sandbox folder. A test
 * writes effect files and a dictionary there, opens the server, makes instances and compares their
 * variation masks, the logged device calls and the printed reports. Files must be written before
 * Open, since that call loads every listed shader. Feature bits are handed out later, when
 * instances are made, so the order of those calls decides the mask values. Fatal errors are
 * checked in child processes by exit code and message.
 */
#include "render/ShaderServer.h"

#include "FakeDeviceTest.h"
#include "foundation/core/CoreServer.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "platform/gfx/Extensions.h"
#include "render/Shader.h"
#include "render/ShaderInstance.h"
#include "render/ShaderVariable.h"
#include "render/ShaderVariation.h"
#include "render/Texture.h"
#include "support/DataFiles.h"
#include "support/FileContents.h"
#include "support/ShaderData.h"

#include <string>
#include <vector>

namespace {

namespace Gfx = Platform::Gfx;

// A shader server on the fake device, reading the effects and the dictionary
// a test puts where "shd:" points.
class ShaderServerTest : public RenderTest::FakeDeviceTest {
protected:
    // Takes things down in the reverse order of their use: instances first, then the server, then
    // the device in the base class. The two checks skip instances that a test has discarded itself
    // and a server that was never opened or is already closed.
    void TearDown() override {
        for (const Ptr<CoreGraphics::ShaderInstance>& instance : _instances) {
            if (instance->IsValid()) {
                instance->Discard();
            }
        }
        _instances.clear();
        if (_server->IsOpen()) {
            _server->Close();
        }
        _server = nullptr;
        FakeDeviceTest::TearDown();
    }
    // A shader file from the fixtures, under the name the dictionary lists.
    void PutEffect(const std::string& fixture, const std::string& name) {
        PutFile(name, TestSupport::ReadFixture("render/shaders/" + fixture));
    }
    // The folder is created on each call, which does no harm when it exists. A failed ASSERT_TRUE
    // returns from this helper only, so the test is marked as failed but keeps running.
    void PutFile(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(TestSupport::ShaderFolder(_sandbox.Path()));
        ASSERT_TRUE(TestSupport::WriteFile(TestSupport::ShaderFolder(_sandbox.Path()) + "/" + name, bytes));
    }
    void PutDictionary(const std::string& text) { PutFile("shaders.dic", text); }
    // Keeps a reference to each instance, so that TearDown can discard those a test leaves behind.
    Ptr<CoreGraphics::ShaderInstance> Instance(const char* id) {
        _instances.push_back(_server->CreateShaderInstance(id));
        return _instances.back();
    }
    // Returns the masks in the order in which the instance stores its variations. The tests rely
    // on this order, so nothing is sorted here.
    static std::vector<uint32_t> Masks(const Ptr<CoreGraphics::ShaderInstance>& instance) {
        std::vector<uint32_t> masks;
        for (int i = 0; i < instance->GetVariations().Size(); ++i) {
            masks.push_back(instance->GetVariations().KeyAtIndex(i));
        }
        return masks;
    }
    static std::string Active(const Ptr<CoreGraphics::ShaderInstance>& instance) {
        return instance->GetActiveVariation()->GetName().AsString().AsCharPtr();
    }

    // Members are built from top to bottom and destroyed in reverse, so the core and IO servers
    // exist before the shader server, and the sandbox outlasts the members below it.
    IoTest::Sandbox _sandbox;
    Ptr<Core::CoreServer> _core = Core::CoreServer::Create();
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
    Ptr<CoreGraphics::ShaderServer> _server = CoreGraphics::ShaderServer::Create();
    std::vector<Ptr<CoreGraphics::ShaderInstance>> _instances;
};

TEST_F(ShaderServerTest, OpensTheListedShadersIntoOnePool) {
    PutEffect("twotech", "twotech");
    PutEffect("nomask", "nomask");
    PutDictionary("shd:twotech\nshd:nomask\n");
    ASSERT_TRUE(_server->Open());
    EXPECT_TRUE(_server->IsOpen());
    ASSERT_EQ(_server->GetShaders().Size(), 2);
    // The expected list is the first call repeated twice, so this asks for exactly two calls with
    // the same argument. The next check rules out that the argument they share is a null pool.
    EXPECT_EQ(Log().Calls("Device::CreateEffect"), std::vector<std::string>(2, Log().Calls("Device::CreateEffect")[0]));
    EXPECT_NE(Log().Calls("Device::CreateEffect")[0], "Device::CreateEffect(null)");
    // There is a shared instance only when the dictionary lists "shd:shared", as the next test
    // does.
    EXPECT_FALSE(_server->GetSharedShaderInstance());
    const Ptr<CoreGraphics::Shader> shader = _server->GetShaders().ValueAtIndex(0);
    EXPECT_EQ(shader->GetState(), Resources::Resource::Loaded);
    // The loader is detached once the shader is loaded.
    EXPECT_FALSE(shader->GetLoader());

    _server->Close();
    EXPECT_FALSE(_server->IsOpen());
    EXPECT_TRUE(_server->GetShaders().IsEmpty());
    // The test's own reference keeps the shader object alive past Close, which shows that closing
    // unloads the shader and releases its effect instead of just dropping the pointer.
    EXPECT_EQ(shader->GetState(), Resources::Resource::Initial);
    EXPECT_EQ(shader->GetD3D9Effect(), nullptr);
}

TEST_F(ShaderServerTest, DictionaryLinesAreTakenWhole) {
    // A carriage return stays part of the id: here a file is named with it.
    PutEffect("seed", "seed\r");
    PutEffect("seed", "last");
    PutEffect("twotech", "shared");
    // The last line has no line feed and still counts as an entry.
    PutDictionary("shd:seed\r\nshd:last\nshd:shared\nshd:last");
    ASSERT_TRUE(_server->Open());
    const auto& shaders = _server->GetShaders();
    ASSERT_EQ(shaders.Size(), 4);
    std::vector<std::string> ids;
    for (int i = 0; i < shaders.Size(); ++i) {
        ids.push_back(shaders.KeyAtIndex(i).AsCharPtr());
    }
    // The entries are sorted by id and not kept in file order, and equal ids stay side by side.
    // "shd:seed\r" comes before "shd:shared" because 'e' sorts before 'h'.
    EXPECT_EQ(ids, (std::vector<std::string>{"shd:last", "shd:last", "shd:seed\r", "shd:shared"}));
    // A line listed twice loads twice; instances come from the first.
    EXPECT_NE(shaders.ValueAtIndex(0), shaders.ValueAtIndex(1));
    EXPECT_EQ(Instance("shd:last")->GetShader(), shaders.ValueAtIndex(0));
    EXPECT_TRUE(_server->GetSharedShaderInstance());
    EXPECT_TRUE(_server->GetSharedShaderInstance()->IsValid());
}

TEST_F(ShaderServerTest, BadDictionariesAndShadersEndTheProcess) {
    PutEffect("twotech", "good");
    PutEffect("notechnique", "notechnique");
    PutFile("text", "just some words\n");
    // The rows without a dictionary come first, before any row has written one. They check one
    // message in two pieces, because the folder path between the pieces differs from run to run.
    const struct {
        const char* dictionary;
        const char* message;
    } cases[] = {
        {nullptr, "ShaderServerBase: Failed to open shader dictionary 'shd:shaders.dic' ("},
        {nullptr, "/shaders.dic: no such file)!"},
        {"shd:good\nshd:missing\n", "Failed to load shader 'shd:missing'!"},
        {"shd:good\r\n", "Failed to load shader 'shd:good\r'!"},
        // A TAB is text: the line names a shader, not a damaged dictionary.
        {"shd:good\tnotes\n", "Failed to load shader 'shd:good\tnotes'!"},
        {"shd:good\n\nshd:good\n", "Failed to load shader ''!"},
        {"shd:text\n", "D3D9StreamShaderLoader: failed to load shader 'shd:text'!"},
        {"shd:notechnique\n", "D3D9StreamShaderLoader: failed to load shader 'shd:notechnique'!"},
    };
    for (const auto& c : cases) {
        // Each row opens the server in a child process, so this process survives and its server
        // stays closed for the next row. HasSubstr compares plain text, so brackets and quotes in
        // the messages need no escaping.
        EXPECT_EXIT(
            {
                if (c.dictionary) {
                    PutDictionary(c.dictionary);
                }
                _server->Open();
            },
            ::testing::ExitedWithCode(3), ::testing::HasSubstr(c.message))
            << (c.dictionary ? c.dictionary : "no dictionary");
    }
    // Bytes that are no text name the dictionary, never a shader named by them.
    const struct {
        // A std::string with a given length, because the first entry contains a zero byte that
        // would end a plain C string. Its length is 9 for "shd:good\n" plus 6 for the bytes after
        // it, which makes 15.
        std::string dictionary;
        const char* line;
    } damaged[] = {
        {std::string("shd:good\n\x9c\xffZ\x00\x13q", 15), "line 2 is not text"},
        {"\x01shd:good\n", "line 1 is not text"},
        {"shd:good\nshd:good\x7f", "line 2 is not text"},
    };
    // Both parts of the message must appear: the id of the dictionary and, after the varying
    // folder path, the number of the damaged line, counted from 1.
    for (const auto& c : damaged) {
        EXPECT_EXIT(
            {
                PutDictionary(c.dictionary);
                _server->Open();
            },
            ::testing::ExitedWithCode(3),
            ::testing::AllOf(::testing::HasSubstr("ShaderServerBase: can't read shader dictionary 'shd:shaders.dic' ("),
                             ::testing::HasSubstr(std::string("/shaders.dic: ") + c.line + ")!")))
            << c.line;
    }
    PutDictionary("shd:good\n");
    // This time the server opens in the test process itself, and only the request for an unlisted
    // id runs in a child.
    ASSERT_TRUE(_server->Open());
    EXPECT_EXIT(_server->CreateShaderInstance("shd:nope"), ::testing::ExitedWithCode(3), "ShaderServer: shader 'shd:nope' not found!");
}

TEST_F(ShaderServerTest, FeatureBitsFollowTheOrderNamesAreMet) {
    PutEffect("seed", "seed");
    PutEffect("order", "order");
    PutEffect("twotech", "twotech");
    PutEffect("nomask", "nomask");
    PutDictionary("shd:seed\nshd:order\nshd:twotech\nshd:nomask\n");
    ASSERT_TRUE(_server->Open());
    // Loading gives no bits: instances do, in the order they are made.
    EXPECT_EQ(_server->GetShaderFeature().GetNumFeatures(), 0);
    // The first instance meets two new names, which take bits 0 and 1: 0x1 | 0x2 = 0x3.
    EXPECT_EQ(Masks(Instance("shd:seed")), std::vector<uint32_t>{0x3});
    // The same set in another order is one mask; of the two, the first technique is found.
    Ptr<CoreGraphics::ShaderInstance> order = Instance("shd:order");
    // 0x6 is bits 1 and 2: one name is known from the seed shader and the other is new. Equal
    // masks stay two entries.
    EXPECT_EQ(Masks(order), (std::vector<uint32_t>{0x6, 0x6}));
    EXPECT_EQ(Active(order), "First");
    // Masks 1 and 0: the empty mask is active, without a warning.
    _reports.Clear();
    Ptr<CoreGraphics::ShaderInstance> twotech = Instance("shd:twotech");
    // The one new name takes the next free bit, 3, which gives 0x8. The technique with the empty
    // mask sorts in front of it.
    EXPECT_EQ(Masks(twotech), (std::vector<uint32_t>{0x0, 0x8}));
    EXPECT_EQ(Active(twotech), "Plain");
    EXPECT_EQ(_reports.Printed(), "");
    // 0xF has bits 0 to 3 set, which are the four names met so far.
    EXPECT_EQ(_server->GetShaderFeature().MaskToString(0xF), "alpha|blur|glow|tint");
    // No annotation: a warning line, and mask 0.
    Ptr<CoreGraphics::ShaderInstance> nomask = Instance("shd:nomask");
    EXPECT_EQ(Masks(nomask), std::vector<uint32_t>{0x0});
    EXPECT_EQ(_reports.Printed(), "WARNING: No Features annotation in technique 'Bare'!\n");
}

TEST_F(ShaderServerTest, TheSmallestUnsignedMaskIsActiveFirst) {
    PutEffect("fourtwo", "fourtwo");
    PutDictionary("shd:fourtwo\n");
    ASSERT_TRUE(_server->Open());
    Ptr<CoreGraphics::ShaderInstance> fourtwo = Instance("shd:fourtwo");
    // No technique here has the empty mask, so the smallest one present, 0x2, is the one made
    // active.
    EXPECT_EQ(Masks(fourtwo), (std::vector<uint32_t>{0x2, 0x4, 0x7}));
    EXPECT_EQ(Active(fourtwo), "Two");

    // The 32nd distinct name takes bit 31; the 33rd is fatal.
    CoreGraphics::ShaderFeature table;
    // The 31 names f0 to f30 fill bits 0 to 30 and leave one bit free.
    for (int i = 0; i < 31; ++i) {
        table.StringToMask(Util::String(("f" + std::to_string(i)).c_str()));
    }
    EXPECT_EQ(table.StringToMask("last"), 0x80000000u);
    // Blanks and '|' both separate names. f0 gives bit 0, last gives bit 31 and f1 gives bit 1,
    // together 0x80000003.
    EXPECT_EQ(table.StringToMask("f0 last | f1"), 0x80000003u);
    // Text made of separators alone holds no name, so it gives mask 0 and takes no bit.
    EXPECT_EQ(table.StringToMask(" \t| "), 0u);
    // f5 is already in the table and costs nothing; the second name is the one that finds it full.
    EXPECT_EXIT(table.StringToMask("f5 oneTooMany"), ::testing::ExitedWithCode(3),
                "ShaderFeature: more then 32 unqiue shader features requested!");
}

TEST_F(ShaderServerTest, BitThirtyOneSortsAfterAllOthers) {
    PutEffect("wide", "wide");
    PutDictionary("shd:wide\n");
    ASSERT_TRUE(_server->Open());
    Ptr<CoreGraphics::ShaderInstance> wide = Instance("shd:wide");
    // Masks compare as unsigned numbers. As a signed 32-bit value 0x80000000 would be negative,
    // would sort in front of 0x2 and would become the active variation.
    EXPECT_EQ(Masks(wide), (std::vector<uint32_t>{0x2, 0x7FFFFFFF, 0x80000000}));
    EXPECT_EQ(Active(wide), "Low");
    // The one effect uses up all 32 bits, so a single further name is fatal.
    EXPECT_EQ(_server->GetShaderFeature().GetNumFeatures(), 32);
    EXPECT_EXIT(_server->GetShaderFeature().StringToMask("n32"), ::testing::ExitedWithCode(3), "more then 32 unqiue");
}

TEST_F(ShaderServerTest, InstancesSelectVariationsAndSetTextures) {
    PutEffect("twotech", "twotech");
    PutDictionary("shd:twotech\n");
    ASSERT_TRUE(_server->Open());
    // Drops the calls made by Open, so that the counts below start with the making of the
    // instance.
    Log().Clear();
    Ptr<CoreGraphics::ShaderInstance> instance = Instance("shd:twotech");
    EXPECT_EQ(Log().Count("Effect::CloneEffect"), 1u);
    // Making an instance already selects a technique: the one with mask 0, named "Plain".
    ASSERT_EQ(Log().Calls("Effect::SetTechnique").size(), 1u);
    EXPECT_NE(Log().Calls("Effect::SetTechnique")[0].find("\"Plain\""), std::string::npos);

    // The result tells whether the selection changed. Mask 0 is active from the start and gives
    // false, mask 1 gives true, and asking for 1 again gives false.
    EXPECT_FALSE(instance->SelectActiveVariation(0));
    EXPECT_TRUE(instance->SelectActiveVariation(1));
    EXPECT_FALSE(instance->SelectActiveVariation(1));
    // One call came from making the instance and one from the change to mask 1. Selecting the
    // active variation again must not reach the effect.
    EXPECT_EQ(Log().Count("Effect::SetTechnique"), 2u);
    EXPECT_EQ(Active(instance), "Tinted");
    // Only one feature name is known here and it has bit 0. Mask 0x2 therefore has no name to
    // print, and the message shows empty quotes.
    EXPECT_EXIT(instance->SelectActiveVariation(0x2), ::testing::ExitedWithCode(3),
                "Unknown shader variation '' in shader 'shd:twotech'");

    // A semantic no parameter carries: null and a warning naming shader and semantic.
    EXPECT_FALSE(instance->GetVariableBySemantic("NormalMap"));
    EXPECT_NE(_reports.Printed().find("'shd:twotech'"), std::string::npos);
    EXPECT_NE(_reports.Printed().find("'NormalMap'"), std::string::npos);
    Ptr<CoreGraphics::ShaderVariable> diffuse = instance->GetVariableBySemantic("DiffMap0");
    ASSERT_TRUE(diffuse);

    Gfx::Texture* deviceTexture = nullptr;
    ASSERT_TRUE(Gfx::Succeeded(Gfx::Extensions::CreateTexture(_renderDevice->GetDirect3DDevice(), 4, 4, 1, 0,
                                                              Gfx::Format::A8R8G8B8, Gfx::Pool::Managed, &deviceTexture)));
    Ptr<CoreGraphics::Texture> texture = CoreGraphics::Texture::Create();
    texture->SetupFromD3D9Texture(deviceTexture);
    Log().Clear();
    // Setting null has to reach the effect as a null texture and not be skipped, or the parameter
    // would keep the earlier texture.
    diffuse->SetTexture(texture);
    diffuse->SetTexture(nullptr);
    std::vector<std::string> sets = Log().Calls("Effect::SetTexture");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].find("null"), std::string::npos);
    EXPECT_NE(sets[1].find("\"diffuse\", null)"), std::string::npos);
    texture->Unload();

    // The render device runs pass 0 around a draw.
    Log().Clear();
    ASSERT_TRUE(_renderDevice->BeginFrame());
    _renderDevice->BeginPass(_renderDevice->GetDefaultRenderTarget(), instance);
    _renderDevice->EndPass();
    _renderDevice->EndFrame();
    std::vector<std::string> methods;
    // Keeps the effect calls only, so that the device calls of the frame don't matter to the
    // comparison.
    for (const std::string& m : Log().Methods()) {
        if (m.rfind("Effect::", 0) == 0) {
            methods.push_back(m);
        }
    }
    // The order is part of the check: changes are committed inside the pass, and the pass ends
    // before the effect does.
    EXPECT_EQ(methods, (std::vector<std::string>{"Effect::Begin", "Effect::BeginPass", "Effect::CommitChanges",
                                                 "Effect::EndPass", "Effect::End"}));
}

TEST_F(ShaderServerTest, DiscardKeepsTheOtherInstancesInOrder) {
    PutEffect("twotech", "twotech");
    PutDictionary("shd:twotech\n");
    ASSERT_TRUE(_server->Open());
    Ptr<CoreGraphics::ShaderInstance> a = Instance("shd:twotech");
    Ptr<CoreGraphics::ShaderInstance> b = Instance("shd:twotech");
    Ptr<CoreGraphics::ShaderInstance> c = Instance("shd:twotech");
    // Holds the shader itself, since its list of instances and its Unload are used below.
    const Ptr<CoreGraphics::Shader> shader = a->GetShader();
    // Each instance works on its own clone, so settings made through one don't show up in another.
    EXPECT_NE(a->GetD3D9Effect(), b->GetD3D9Effect());
    b->Discard();
    EXPECT_FALSE(b->IsValid());
    // A discarded instance gives up its effect and its variations, and the shader takes it off its
    // list.
    EXPECT_EQ(b->GetD3D9Effect(), nullptr);
    EXPECT_TRUE(b->GetVariations().IsEmpty());
    const auto& left = shader->GetShaderInstances();
    ASSERT_EQ(left.Size(), 2);
    EXPECT_EQ(left[0], a);
    EXPECT_EQ(left[1], c);
    // Unloading the shader (a lost device) leaves the instances their clones.
    shader->Unload();
    EXPECT_NE(a->GetD3D9Effect(), nullptr);
    // The instance is told about the loss separately, as unloading the shader doesn't do it. The
    // count of 1 below comes from this call alone.
    a->OnLostDevice();
    a->OnResetDevice();
    EXPECT_EQ(Log().Count("Effect::OnLostDevice"), 1u);
}

} // namespace
