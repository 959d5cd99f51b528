#include "w2d/W2DModel.h"

#include "W2DSceneFixture.h"
#include "foundation/math/matrix44.h"
#include "support/ClassRegistration.h"
#include "support/FuzzMutation.h"
#include "support/ReportRecorder.h"
#include "w2d/W2DModelLoader.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace {

using W2DTest::Bytes;
using W2DTest::ModelFrom;
using W2DTest::Scene;

// The first file of the format's edge cases: magic, version, WPTS, WUVS,
// STNM and the end tag, as the bytes stand in a file.
TEST(W2DModelLoaderTest, GoldenFileGivesPointsUVsTextureRequestAndBox) {
    const std::string golden = Bytes()
                                   .Head()
                                   .Rect(10.0f, 20.0f, 30.0f, 40.0f)
                                   .UVs(0.0f, 0.25f, 0.5f, 0.75f)
                                   .Tag("STNM")
                                   .Text("levels/hall/objects")
                                   .Tag("<WMD")
                                   .Get();
    // Tags are stored with their first character as the most significant byte.
    EXPECT_EQ(golden.substr(0, 8), std::string("\x4C\x44\x4D\x57\x01\x00\x00\x00", 8));
    EXPECT_EQ(golden.substr(8, 4), std::string("\x53\x54\x50\x57", 4));

    Scene scene;
    Ptr<W2D::W2DModel> model = ModelFrom(golden);
    const Math::float4 expected[4] = {{10, 20, 0, 1}, {40, 20, 0, 1}, {40, 60, 0, 1}, {10, 60, 0, 1}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(model->GetPoints()[i], expected[i]);  // w 7 in the file becomes 1
    }
    EXPECT_EQ(model->GetUVs()[2].x(), 0.5f);
    EXPECT_EQ(model->GetUVs()[2].y(), 0.75f);
    EXPECT_EQ(model->GetTextureName(), Util::String("levels/hall/objects"));
    EXPECT_EQ(scene.graphics.Log({"suit"}), std::vector<std::string>{"suit levels/hall/objects keep=0 retain=1"});
    EXPECT_EQ(model->GetBoundingBox().pmin, Math::point(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(model->GetBoundingBox().pmax, Math::point(40.0f, 60.0f, 0.0f));
    EXPECT_EQ(model->GetColour(), Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST(W2DModelLoaderTest, RecordsAndTheirEdges) {
    Scene scene;
    // The box of the points replaces LBOX; a WPTS count of 3 still reads four
    // points; a record that comes twice overwrites; bytes after the end tag
    // are never read.
    Ptr<W2D::W2DModel> model = ModelFrom(Bytes()
                                             .Head()
                                             .Tag(">WMD")
                                             .U32(0)
                                             .Text("hall/key")
                                             .Tag("LBOX")
                                             .F32(0).F32(0).F32(0).F32(0)
                                             .F32(500).F32(500).F32(500).F32(0)
                                             .Rect(0.0f, 0.0f, 8.0f, 8.0f, 3)
                                             .Tag("WCLR").F32(0.5f).F32(0.25f).F32(1.0f).F32(0.75f)
                                             .Tag("WCLR").F32(1.0f).F32(0.5f).F32(0.25f).F32(0.125f)
                                             .Tag("SSTA").Text("a").Text("b")
                                             .Tag("POSI").F32(3.0f).F32(4.0f)
                                             .Tag("<WMD")
                                             .Raw("garbage that is never read")
                                             .Get());
    EXPECT_EQ(model->GetBoundingBox().pmax, Math::point(8.0f, 8.0f, 0.0f));
    EXPECT_EQ(model->GetPoints()[3], Math::float4(0.0f, 8.0f, 0.0f, 1.0f));
    EXPECT_EQ(model->GetColour(), Math::float4(1.0f, 0.5f, 0.25f, 0.125f));
    EXPECT_EQ(model->GetPosition().y(), 4.0f);
    // Without WUVS the whole texture.
    EXPECT_EQ(model->GetUVs()[1].x(), 1.0f);
    EXPECT_EQ(model->GetUVs()[3].y(), 1.0f);
    EXPECT_TRUE(scene.graphics.Log({"suit"}).empty());  // no texture name: no request

    // No end tag: what was read stays, the LBOX box too, and no texture request.
    Ptr<W2D::W2DModel> open = ModelFrom(Bytes()
                                            .Head()
                                            .Tag("LBOX")
                                            .F32(10).F32(10).F32(0).F32(0)
                                            .F32(2).F32(3).F32(0).F32(9)
                                            .Tag("STNM")
                                            .Text("tex")
                                            .Get());
    EXPECT_EQ(open->GetBoundingBox().pmin, Math::point(8.0f, 7.0f, 0.0f));
    EXPECT_EQ(open->GetTextureName(), Util::String("tex"));
    EXPECT_TRUE(scene.graphics.Log({"suit"}).empty());
}

TEST(W2DModelLoaderDeathTest, DamagedFilesAreFatalAndNameTheFile) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"bad magic", Bytes().Tag("WMDX").U32(1).Get(), "W2DModelLoader: 'file:///models/test.wmdl' is not a wmdl binary file!"},
        {"version 2", Bytes().Tag("WMDL").U32(2).Get(), "W2DModelLoader: 'file:///models/test.wmdl' has wrong version!"},
        {"unknown tag", Bytes().Head().Tag("ABCD").Get(),
         "ModelNode::ParseDataTag: unknown data tag 'ABCD' in 'file:///models/test.wmdl'!"},
        {"cut WPTS", Bytes().Head().Rect(0, 0, 1, 1, 3).Get().substr(0, 8 + 4 + 2 + 3 * 16),
         "W2DModelLoader: 'file:///models/test.wmdl' is cut inside a record!"},
        {"string longer than the file", Bytes().Head().Tag("STNM").U16(200).Raw("abc").Get(),
         "W2DModelLoader: 'file:///models/test.wmdl' is cut inside a record!"},
        {"cut tag", Bytes().Head().Raw("<W").Get(), "W2DModelLoader: 'file:///models/test.wmdl' is cut inside a record!"},
        {"cut head", std::string("WM"), "W2DModelLoader: 'file:///models/test.wmdl' is not a wmdl binary file!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(ModelFrom(c.bytes), ::testing::ExitedWithCode(3), c.message);
    }
}

// Every model is named by the shipped data: one that is not there would leave
// its object invisible (and its list unfinishable), so the game stops naming it.
TEST(W2DModelLoaderDeathTest, AMissingModelFileIsFatalNamingIt) {
    EXPECT_EXIT(
        {
            Scene scene;
            scene.Attach("hall/no_such_model");
        },
        ::testing::ExitedWithCode(3),
        "W2DModelLoader: can't open 'wmdl:hall/no_such_model.wmdl' \\(.*/w2dmodels/levels/hall/no_such_model.wmdl: no "
        "such file\\)!");
}

TEST(W2DModelLoaderTest, ModelNamesStayInTheModelFolder) {
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"hall/candle", true},   {"candle", true},     {"../candle", false}, {"hall/../../x", false},
        {"/etc/passwd", false},  {"hall//candle", false}, {"hall/", false},  {"c:candle", false},
        {"hall\\candle", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(W2D::W2DModel::IsSafeModelName(c.name), c.safe);
    }
    // The loader refuses such a name, so the entity's fatal error names it.
    EXPECT_EXIT(
        {
            Scene scene;
            scene.Attach("../../secret");
        },
        ::testing::ExitedWithCode(3), "W2DEntity: failed to load model '../../secret'!");
}

// The model's own submission rules, with the entity's flags given directly.
class W2DModelTransformTest : public ::testing::Test {
protected:
    W2DModelTransformTest() {
        _model = ModelFrom(Bytes().Head().Rect(512.0f, 384.0f, 10.0f, 10.0f).Tag("STNM").Text("t").Tag("<WMD").Get());
        _scene.TakeHandedOver();
    }
    Scene _scene;
    Ptr<W2D::W2DModel> _model;
    const Math::matrix44 _identity = Math::matrix44::identity();
};

TEST_F(W2DModelTransformTest, TheScreenCentreSitsHalfAUnitOffTheClipCentre) {
    _model->Transform(Math::matrix44::translation(0.0f, 0.0f, 7.9f), true, true);
    EXPECT_EQ(_scene.TakeHandedOver(), 1);
    const UIElementRenderData* record = _scene.Record(_model->GetElementId());
    ASSERT_NE(record, nullptr);
    EXPECT_NE(_model->GetElementId(), 0u);
    EXPECT_EQ(record->kind, 1);
    EXPECT_EQ(record->layer, 7);  // z truncated toward zero
    EXPECT_EQ(record->textureName, Util::String("t"));
    EXPECT_EQ(Math::float4(record->points[0]), Math::float4(-0.0009765625f, 0.0013020834f, 7.9f, 1.0f));
    EXPECT_EQ(record->uvs[2].x(), 1.0f);
}

TEST_F(W2DModelTransformTest, AColourChangeAloneResubmitsWithoutRecomputingCorners) {
    _model->Transform(_identity, true, true);
    const Math::float4 firstCorner = _model->GetClipCorners()[0];
    _model->Transform(Math::matrix44::translation(100.0f, 0.0f, 0.0f), false, false);
    EXPECT_EQ(_scene.TakeHandedOver(), 1);  // nothing changed: only the first record
    _model->SetColour(Math::float4(1.0f, 0.0f, 0.0f, 0.5f));
    _model->Transform(Math::matrix44::translation(100.0f, 0.0f, 0.0f), false, false);
    EXPECT_EQ(_scene.Record(_model->GetElementId())->color, Math::float4(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(_scene.TakeHandedOver(), 1);
    EXPECT_EQ(_model->GetClipCorners()[0], firstCorner);
}

// Kept as specified: a fully transparent colour hands nothing over, so the
// last record stays on screen; the model still counts as submitted.
TEST_F(W2DModelTransformTest, AlphaZeroHandsNothingOverAndLeavesTheLastRecord) {
    _model->Transform(_identity, true, true);
    _scene.TakeHandedOver();
    _model->SetColour(Math::float4(1.0f, 1.0f, 1.0f, 0.0f));
    _model->Transform(_identity, true, false);
    EXPECT_EQ(_scene.TakeHandedOver(), 0);
    EXPECT_TRUE(_model->IsSubmitted());
    EXPECT_EQ(_scene.Record(_model->GetElementId())->color.w(), 1.0f);
}

TEST_F(W2DModelTransformTest, HidingFlushesASubmittedQuadAndTheNextTransformResubmits) {
    _model->SetVisible(false);  // never submitted: nothing
    EXPECT_EQ(_scene.TakeHandedOver(), 0);
    _model->Transform(_identity, true, true);
    _scene.TakeHandedOver();
    _model->SetVisible(false);
    EXPECT_EQ(_scene.graphics.Log({"flie"}).size(), 1u);
    EXPECT_EQ(_scene.Record(_model->GetElementId()), nullptr);
    _model->SetVisible(true);
    _model->Transform(_identity, false, false);
    EXPECT_NE(_scene.Record(_model->GetElementId()), nullptr);
}

struct W2DModelFatal {};
void W2DModelThrowOnError(Core::ReportKind kind, const char*, va_list) {
    if (kind == Core::ReportKind::Error) {
        throw W2DModelFatal{};
    }
}

// Each mutant of a model file loads or is refused with a fatal report, never
// a crash, a hang or a read past its bytes (the sanitizer build checks).
TEST(W2DModelLoaderMutationTest, MutatedFilesLoadOrAreRefused) {
    const std::string seed = Bytes()
                                 .Head()
                                 .Tag(">WMD").U32(0).Text("hall/candle")
                                 .Tag("STNM").Text("levels/hall/objects")
                                 .Tag("WCLR").F32(1).F32(1).F32(1).F32(1)
                                 .Rect(0, 0, 32, 80)
                                 .UVs(0, 0, 0.0625f, 0.15625f)
                                 .Tag("LBOX").F32(0).F32(0).F32(0).F32(0).F32(1).F32(1).F32(1).F32(1)
                                 .Tag("SSTA").Text("x").Text("y")
                                 .Tag("POSI").F32(0).F32(0)
                                 .Tag("<WMD")
                                 .Get();
    static const char* const kTokens[] = {"LDMW", "DMW>", "DMW<", "STPW", "SVUW", "MNTS", "RLCW", "XOBL",
                                          "ATSS", "ISOP", "\xff\xff", "\x04", "\x7f"};
    std::mt19937 random(38u);
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < 1000; ++round) {
        const std::string mutant = TestSupport::Mutate(seed, random, kTokens);
        // A thread per mutant: a fatal report is taken once per thread.
        std::thread([&] {
            Core::SetReportSink(&W2DModelThrowOnError);
            try {
                Ptr<W2D::W2DModel> model = ModelFrom(mutant);
                for (int i = 0; i < 4; i++) {
                    EXPECT_EQ(model->GetPoints()[i].w(), 1.0f);
                }
                ++loaded;
            } catch (const W2DModelFatal&) {
                ++refused;
            }
            Core::SetReportSink(nullptr);
        }).join();
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

TEST(W2DModelTest, ClassesAreRegistered) {
    const TestSupport::RegisteredClass classes[] = {
        {"W2D::W2DModel", "W2ML", "Resources::Resource"},
        {"W2D::W2DModelLoader", "W2DL", "Resources::StreamResourceLoader"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
}

} // namespace
