/*
 * Follows model lists from text to bytes and back. ParseModelList turns the text into ModelSource
 * records, WriteModel turns each record into a binary file, and ModelFrom reads that through the
 * loader, so that writer and loader have to agree on the format. Two further tests pin the exact
 * byte layout and the parser's error messages. The last one skips the writer call and attaches the
 * demo models by name, which reads them from the model folder.
 */
#include "wmdl/ModelList.h"

#include "W2DSceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using W2DTest::ModelFrom;
using W2DTest::Scene;

const char* const kW2DWriterList =
    "corvane-models 1\n"
    "# a comment, then a blank line\n"
    "\n"
    "model hall/candle\n"
    "texture levels/hall/objects\n"
    "rect 0 0 32 80\n"
    "uv 0 0 0.0625 0.15625\n"
    "clickable 512 512\n"
    "model closeups/desk\n"
    "texture levels/study/desk\n"
    "points 10 0 300 20 290 200 0 180\n"
    "uv 0.125 0.25 0.5 1\n"
    "colour 1 0.5 0.25 0.75\n"
    "position 352 288\n";

// Returns whatever was parsed even when parsing fails: a fatal assertion can't be used in a
// function that returns a value, so the failure is only recorded. Callers should check the size
// before they index the result.
std::vector<Wmdl::ModelSource> W2DWriterParse(const std::string& text) {
    std::vector<Wmdl::ModelSource> models;
    std::string error;
    EXPECT_TRUE(Wmdl::ParseModelList(text, "test.models", models, error)) << error;
    return models;
}

TEST(W2DModelWriterTest, WrittenModelsReadBackThroughTheLoader) {
    Scene scene;
    const std::vector<Wmdl::ModelSource> models = W2DWriterParse(kW2DWriterList);
    ASSERT_EQ(models.size(), 2u);
    for (const Wmdl::ModelSource& source : models) {
        SCOPED_TRACE(source.name);
        Ptr<W2D::W2DModel> model = ModelFrom(Wmdl::WriteModel(source));
        // The limits start the wrong way round, so the first corner replaces both in x and y. This
        // holds as long as all coordinates stay within a million units of zero.
        Math::float4 min(1e6f, 1e6f, 0.0f, 1.0f);
        Math::float4 max(-1e6f, -1e6f, 0.0f, 1.0f);
        for (int i = 0; i < 4; i++) {
            // The list gives no w; the loader sets it to 1 whatever the file holds, so 1 is
            // expected here.
            const Math::float4 point(source.points[i][0], source.points[i][1], source.points[i][2], 1.0f);
            EXPECT_EQ(model->GetPoints()[i], point);
            EXPECT_EQ(model->GetUVs()[i].x(), source.uvs[i][0]);
            EXPECT_EQ(model->GetUVs()[i].y(), source.uvs[i][1]);
            min = Math::float4::minimize(min, point);
            max = Math::float4::maximize(max, point);
        }
        EXPECT_EQ(model->GetColour(),
                  Math::float4(source.colour[0], source.colour[1], source.colour[2], source.colour[3]));
        EXPECT_EQ(model->GetTextureName(), Util::String(source.texture.c_str()));
        EXPECT_EQ(model->GetPosition().x(), source.position[0]);
        EXPECT_EQ(model->GetPosition().y(), source.position[1]);
        // The box comes from all four corners, not from the first and third. For closeups/desk it
        // runs from (0, 0) to (300, 200), although no corner lies at either of those points.
        EXPECT_EQ(model->GetBoundingBox().pmin, Math::point(min.x(), min.y(), 0.0f));
        EXPECT_EQ(model->GetBoundingBox().pmax, Math::point(max.x(), max.y(), 0.0f));
    }
    // The rectangle's corners in the order TL, TR, BR, BL; uvs likewise.
    EXPECT_EQ(models[0].points[2][0], 32.0f);
    EXPECT_EQ(models[0].points[2][1], 80.0f);
    // Corner 1 is the top right, so it takes u1 and v0 of the line "0.125 0.25 0.5 1": 0.5 and
    // 0.25.
    EXPECT_EQ(models[1].uvs[1][0], 0.5f);
    EXPECT_EQ(models[1].uvs[1][1], 0.25f);
    EXPECT_EQ(models[0].position[0], 0.0f) << "no position line: the screen's corner";
    EXPECT_EQ(models[1].position[1], 288.0f);
}

TEST(W2DModelWriterTest, RecordsComeInTheCanonicalOrder) {
    Wmdl::ModelSource model;
    model.name = "a";
    model.texture = "t";
    // This source has no geometry, which the list parser would refuse. WriteModel makes no such
    // check and still writes the full set of records.
    const std::string bytes = Wmdl::WriteModel(model);
    // magic, version, ">WMD" 0 "a", "STNM" "t", then the fixed-size records.
    static const char kHead[] = "\x4C\x44\x4D\x57\x01\x00\x00\x00"
                                "DMW>\x00\x00\x00\x00\x01\x00"
                                "a"
                                "MNTS\x01\x00"
                                "t"
                                "RLCW";
    // The head holds zero bytes, so its length is passed explicitly, less the literal's own
    // terminator. The "a" is a literal of its own because a hex escape reads on through every hex
    // digit, and "\x00a" would become a single character.
    const std::string head(kHead, sizeof(kHead) - 1);
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    // The head of 30 bytes ends with the colour tag; four floats follow, so the points begin at
    // byte 46.
    const size_t wpts = head.size() + 16;
    EXPECT_EQ(bytes.substr(wpts, 6), std::string("STPW\x04\x00", 6));
    // A tag of 4 bytes and a 16-bit count, then four points of four floats: 46 + 6 + 64 = 116.
    const size_t wuvs = wpts + 6 + 64;
    EXPECT_EQ(bytes.substr(wuvs, 6), std::string("SVUW\x04\x00", 6));
    // Four pairs of floats take 32 bytes, so the position record begins at 116 + 6 + 32 = 154.
    const size_t posi = wuvs + 6 + 32;
    EXPECT_EQ(bytes.substr(posi, 4), "ISOP");
    // The tag and two floats take 12 bytes. Without a length, substr runs to the end of the data,
    // so this also proves that nothing follows the end tag.
    EXPECT_EQ(bytes.substr(posi + 12), "DMW<");
    EXPECT_EQ(Wmdl::WriteModel(model), bytes);  // the same source, the same bytes
}

TEST(W2DModelWriterTest, BadListsAreRefusedNamingTheLine) {
    const std::string good = "model a\ntexture t\nrect 0 0 4 4\nuv 0 0 1 1\n";
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // Each message is only a part of the full error. Faults within a line are reported at that
    // line, even where the model also lacks a texture or geometry, while a missing line is
    // reported at the model's own line, as "test.models:2" for the missing texture.
    const Case cases[] = {
        {"no header", good, "test.models:1: the list must begin"},
        {"empty", "", "the list must begin"},
        {"unsafe name", "corvane-models 1\nmodel ../x\n", "test.models:2: the model name '../x' would leave"},
        {"absolute name", "corvane-models 1\nmodel /x\n", "would leave the model folder"},
        {"backslash", "corvane-models 1\nmodel a\\b\n", "would leave the model folder"},
        {"repeated name", "corvane-models 1\n" + good + good, "test.models:6: the model 'a' is listed twice"},
        {"uv above 1", "corvane-models 1\nmodel a\nuv 0 0 1.5 1\n", "test.models:3: texture coordinates lie in"},
        {"uv below 0", "corvane-models 1\nmodel a\nuv -0.1 0 1 1\n", "texture coordinates lie in"},
        {"no texture", "corvane-models 1\nmodel a\nrect 0 0 1 1\nuv 0 0 1 1\n", "test.models:2: model 'a' has no texture"},
        {"no uv", "corvane-models 1\nmodel a\ntexture t\nrect 0 0 1 1\n", "has no uv line"},
        {"no geometry", "corvane-models 1\nmodel a\ntexture t\nuv 0 0 1 1\n", "has no rect or points line"},
        {"mask too small", "corvane-models 1\n" + good + "clickable 2 4\n",
         "the model is 4 x 4 on screen but its mask is 2 x 4 pixels"},
        {"short rect", "corvane-models 1\nmodel a\nrect 0 0 4\n", "rect needs x y w h"},
        {"extra number", "corvane-models 1\nmodel a\nuv 0 0 1 1 1\n", "uv needs u0 v0 u1 v1"},
        {"not a number", "corvane-models 1\nmodel a\ncolour 1 1 x 1\n", "colour needs r g b a"},
        {"short position", "corvane-models 1\nmodel a\nposition 4\n", "position needs x y"},
        {"unknown line", "corvane-models 1\nmodel a\nscale 2\n", "unknown line 'scale'"},
        {"before a model", "corvane-models 1\ntexture t\n", "'texture' before the first model line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Wmdl::ModelSource> models;
        std::string error;
        EXPECT_FALSE(Wmdl::ParseModelList(c.text, "test.models", models, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A clickable model whose mask fits passes.
    EXPECT_EQ(W2DWriterParse("corvane-models 1\n" + good + "clickable 4 4\n").size(), 1u);
}

// Every model of the demo lists, as the data build wrote it, loads and keeps
// what its list says.
TEST(W2DModelWriterTest, EveryDemoModelLoads) {
    std::ifstream in(std::string(CORVANE_DEMO_DATA) + "/models/hall.models");
    ASSERT_TRUE(in.good());
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<Wmdl::ModelSource> models = W2DWriterParse(text.str());
    // A lower bound, so that a list which parses to few or no models can't pass by leaving the
    // loop with nothing to check.
    ASSERT_GE(models.size(), 9u);
    Scene scene;
    for (const Wmdl::ModelSource& source : models) {
        SCOPED_TRACE(source.name);
        Ptr<W2D::W2DEntity> entity = scene.Attach(source.name.c_str());
        ASSERT_TRUE(entity->GetModel().IsValid());
        EXPECT_EQ(entity->GetModel()->GetTextureName(), Util::String(source.texture.c_str()));
        EXPECT_EQ(entity->GetPoints()[2].x(), source.points[2][0]);
        EXPECT_EQ(entity->GetBoundingBox().pmin, Math::point(0.0f, 0.0f, 0.0f));  // top-left at the origin
    }
    scene.server->OnFrame();
    // One quad is expected from each model in a single frame. A demo model with alpha 0 would
    // break this count, because such a model hands nothing over.
    EXPECT_EQ(scene.TakeHandedOver(), static_cast<int>(models.size()));
}

} // namespace
