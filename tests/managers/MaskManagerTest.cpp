#include "managers/MaskManager.h"

#include "foundation/core/CoreServer.h"
#include "game/GameWorld.h"
#include "game/GlobalAttrsManager.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/MagicChangeImage.h"
#include "graphics/display/DisplayDevice.h"
#include "io/AssignRegistry.h"
#include "io/IoInterface.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "io/ReadStream.h"
#include "io/ZipTestFiles.h"
#include "platform/FileSystem.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "render/RenderDevice.h"
#include "render/SharedAlphaMask.h"
#include "render/StreamTextureLoader.h"
#include "render/Texture.h"
#include "support/ClassRegistration.h"
#include "support/FileContents.h"
#include "support/FuzzMutation.h"
#include "support/ReportRecorder.h"
#include "support/WaitFor.h"
#include "wmdl/ModelList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace MaskManagerTestClasses {

// Declares the click-mask columns, as the input property does.
class ClickMaskProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(MaskManagerTestClasses::ClickMaskProperty);

public:
    void SetupDefaultAttributes() override {
        CategoryManager::Instance()->AddAttr(Attr::W2DInputClickMask);
        CategoryManager::Instance()->AddAttr(Attr::W2DInputClickMaskEnd);
    }
};

CORVANE_IMPLEMENT_CLASS(MaskManagerTestClasses::ClickMaskProperty, "MMTP", Game::Property);

} // namespace MaskManagerTestClasses

namespace {

namespace Gfx = Platform::Gfx;
using Math::float2;

// 8-bit grey samples of a width x height picture, row after row.
Gfx::PngSamples GreyPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& samples) {
    Gfx::PngSamples png;
    png.width = width;
    png.height = height;
    png.rowBytes = width;
    png.rows = samples;
    return png;
}

// Samples of 0, 100 and 200 in an order set by the step, so a mask and an
// alpha taken from different decodes or rows tell apart.
std::vector<uint8_t> MixedSamples(size_t count, uint32_t step) {
    std::vector<uint8_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<uint8_t>((i * step) % 3 * 100);
    }
    return samples;
}

std::string Encode(const Gfx::PngSamples& png) {
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(Gfx::Failed(Gfx::ImageCodec::EncodePng(png, bytes)));
    return std::string(bytes.begin(), bytes.end());
}

// A model file: the texture's uv rectangle (u0, v0) to (u1, v1).
std::string ModelBytes(const std::string& name, const std::string& texture, float u0, float v0, float u1, float v1) {
    Wmdl::ModelSource model;
    model.name = name;
    model.texture = texture;
    const float uvs[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i) {
        model.uvs[i][0] = uvs[i][0];
        model.uvs[i][1] = uvs[i][1];
        model.points[i][0] = uvs[i][0] * 100.0f;
        model.points[i][1] = uvs[i][1] * 100.0f;
    }
    return Wmdl::WriteModel(model);
}

// A data root in a temp folder: masks go to "tex:", models to "wmdl:".
class MaskManagerTest : public ::testing::Test {
protected:
    MaskManagerTest() {
        Platform::FileSystem::CreateDirectories((_sandbox / "export_win32/textures/levels").c_str());
        Platform::FileSystem::CreateDirectories((_sandbox / "export_win32/w2dmodels/levels/hall").c_str());
    }

    void WriteMask(const std::string& texture, const std::string& png) {
        ASSERT_TRUE(TestSupport::WriteFile(_sandbox / ("export_win32/textures/" + texture + ".png"), png));
    }
    // A model of the texture's uv rectangle (u0, v0) to (u1, v1).
    void WriteModel(const std::string& name, const std::string& texture, float u0, float v0, float u1, float v1) {
        ASSERT_TRUE(TestSupport::WriteFile(_sandbox / ("export_win32/w2dmodels/levels/" + name + ".wmdl"),
                                           ModelBytes(name, texture, u0, v0, u1, v1)));
    }
    // The mask's bytes as '#' (set) and '.' (clear), one text per row.
    std::vector<std::string> Rows(const char* model) const {
        std::vector<std::string> rows;
        const MaskManager::Mask* mask = _masks->GetClickMask(model);
        if (mask == nullptr) {
            return rows;
        }
        for (int y = 0; y < mask->height; ++y) {
            std::string row;
            for (int x = 0; x < mask->width; ++x) {
                const uint8_t value = mask->pixels.get()[y * mask->width + x];
                EXPECT_TRUE(value == 0 || value == 255);
                row += value != 0 ? '#' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    IoTest::Sandbox _sandbox;
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
    Ptr<MaskManager> _masks = MaskManager::Create();
};

// A 4 x 4 picture: a diagonal of 1s (the faintest set value), the rest 0.
const std::vector<uint8_t> kDiagonal = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(MaskManagerClassTest, IsRegisteredAsAManagerSingleton) {
    TestSupport::ExpectRegistered({"MaskManager", "MASK", "Game::Manager"});
    Ptr<MaskManager> masks = MaskManager::Create();
    EXPECT_EQ(MaskManager::Instance(), masks.Get());
    masks = nullptr;
    EXPECT_EQ(MaskManager::Instance(), nullptr);
}

TEST_F(MaskManagerTest, ModelsSharingATextureCutTheirRectanglesFromOneDecode) {
    WriteMask("levels/atlas", Encode(GreyPng(4, 4, kDiagonal)));
    WriteModel("hall/left", "levels/atlas", 0.0f, 0.0f, 0.5f, 1.0f);
    WriteModel("hall/corner", "levels/atlas", 0.5f, 0.5f, 1.0f, 1.0f);
    _masks->LoadMask("hall/left");
    const MaskManager::Mask* texture = _masks->GetTextureMask("levels/atlas");
    ASSERT_NE(texture, nullptr);
    const uint8_t* decoded = texture->pixels.get();
    // Gone from disk: the second model can only cut from the decoded mask.
    std::remove((_sandbox / "export_win32/textures/levels/atlas.png").c_str());
    _masks->LoadMask("hall/corner");
    _masks->LoadMask("hall/corner");  // a name built once
    EXPECT_EQ(_masks->GetTextureMask("levels/atlas")->pixels.get(), decoded);
    EXPECT_EQ(Rows("hall/left"), (std::vector<std::string>{"#.", ".#", "..", ".."}));
    EXPECT_EQ(Rows("hall/corner"), (std::vector<std::string>{"#.", ".#"}));
}

TEST_F(MaskManagerTest, AQuarterToThreeQuartersOfTwoHundredPixelsIsAHundredFromColumnFifty) {
    std::vector<uint8_t> samples(200 * 2, 0);
    samples[50] = 200;   // first column of the cut, row 0
    samples[149] = 9;    // last column of the cut, row 0
    samples[150] = 255;  // just right of it
    WriteMask("levels/wide", Encode(GreyPng(200, 2, samples)));
    WriteModel("hall/wide", "levels/wide", 0.25f, 0.0f, 0.75f, 0.5f);
    _masks->LoadMask("hall/wide");
    const std::vector<std::string> rows = Rows("hall/wide");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "#" + std::string(98, '.') + "#");
}

TEST_F(MaskManagerTest, PointsReadTheMaskWithTheRowWrapAndTheClampToTheLastByte) {
    WriteMask("levels/atlas", Encode(GreyPng(4, 4, kDiagonal)));
    WriteModel("hall/all", "levels/atlas", 0.0f, 0.0f, 1.0f, 1.0f);
    WriteModel("hall/none", "levels/atlas", 0.5f, 0.5f, 0.5f, 1.0f);
    _masks->LoadMask("hall/all");
    _masks->LoadMask("hall/none");
    struct Case {
        const char* model;
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        {"hall/all", 0.0f, 0.0f, true},     {"hall/all", 1.9f, 1.2f, true},   // truncated to (1, 1)
        {"hall/all", 1.0f, 0.0f, false},    {"hall/all", 3.0f, 3.0f, true},   // last row and column
        {"hall/all", 3.0f, 40.0f, true},    {"hall/all", 1e9f, 1e9f, true},   // below: the last byte
        {"hall/all", 5.0f, 0.0f, true},                                        // right: into the next row
        {"hall/all", -0.5f, 1.0f, false},   {"hall/all", -0.9f, 0.0f, true},  // truncated to column 0
        {"hall/all", -3.0f, 2.0f, true},                                       // left: into the row before
        {"hall/all", 1.0f, -3.0f, false},   {"hall/all", -1.0f, 0.0f, false}, // a negative index
        {"hall/all", -1e9f, 1e6f, false},   {"hall/all", -1e9f, 1e9f, true},  // huge: the index's sign
        {"hall/all", -0.0f, 0.0f, true},    {"hall/all", 16.0f, 0.0f, true},  // minus zero; x at the size
        {"hall/all", std::nanf(""), 0.0f, false}, {"hall/all", 0.0f, -std::nanf(""), false},
        {"hall/none", 0.0f, 0.0f, false},                                      // an empty mask
        {"hall/unknown", 2.0f, 1.0f, true},                                    // no mask: the whole rectangle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(_masks->IsPointInMask(float2(c.x, c.y), c.model), c.hit);
    }
}

// A mask that is neither square nor symmetric: a column read for a row, or
// the width taken for the height, answers differently, on the way a first
// look-up takes and on the inline way of the name asked again.
TEST_F(MaskManagerTest, AnAsymmetricMaskIsReadRowByRowOnBothWays) {
    WriteMask("levels/ell", Encode(GreyPng(3, 2, {7, 0, 0, 7, 7, 0})));
    WriteModel("hall/ell", "levels/ell", 0.0f, 0.0f, 1.0f, 1.0f);
    WriteModel("hall/elsewhere", "levels/ell", 0.0f, 0.0f, 1.0f, 1.0f);
    _masks->LoadMask("hall/ell");
    _masks->LoadMask("hall/elsewhere");
    EXPECT_EQ(Rows("hall/ell"), (std::vector<std::string>{"#..", "##."}));
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true}, {1.0f, 0.0f, false}, {2.0f, 0.0f, false},
        {0.0f, 1.0f, true}, {1.0f, 1.0f, true},  {2.0f, 1.0f, false},
        {1.7f, 0.9f, false}, {1.2f, 1.9f, true}, {2.5f, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        _masks->IsPointInMask(float2(c.x, c.y), "hall/elsewhere");
        EXPECT_EQ(_masks->IsPointInMask(float2(c.x, c.y), "hall/ell"), c.hit) << "first look-up";
        EXPECT_EQ(_masks->IsPointInMask(float2(c.x, c.y), "hall/ell"), c.hit) << "asked again";
    }
}

// Hit tests keep the last name they looked up: names of every length that
// differ from it in one character, a name changed in place, and masks built or
// cleared after a test must all be seen.
TEST_F(MaskManagerTest, HitTestsFollowTheNameAndTheMasksOfNow) {
    WriteMask("levels/atlas", Encode(GreyPng(4, 4, kDiagonal)));
    const char* names[] = {"hall/a", "hall/b", "hall/a1", "hall/a2", "hall/abc", "hall/abd", "hall/abcdefghijk",
                           "hall/abcdefghijl", "hall/abcdefghijkl", "hall/abcdefghijkm", "hall/abcdefgXijklmnopq",
                           "hall/abcdefgYijklmnopq"};
    // Even entries cover the whole picture (point (1, 0) clear), odd ones
    // have no mask (every point hits).
    for (int i = 0; i < 12; i += 2) {
        WriteModel(names[i], "levels/atlas", 0.0f, 0.0f, 1.0f, 1.0f);
        _masks->LoadMask(names[i]);
    }
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(_masks->IsPointInMask(float2(1.0f, 0.0f), names[i]), i % 2 == 1);
            EXPECT_EQ(_masks->IsPointInMask(float2(1.0f, 0.0f), names[i ^ 1]), i % 2 == 0);
        }
    }
    // Every call switches the name and asks for a point the inline compare
    // leaves: the answer must come from the new name's mask.
    struct Switch {
        const char* name;
        float x, y;
        bool hit;
    };
    const Switch switches[] = {
        {"hall/a", -1.0f, 1.0f, false},  {"hall/b", -0.5f, 0.0f, true},           {"hall/abc", 1e9f, 1e9f, true},
        {"hall/b", std::nanf(""), 0.0f, true}, {"hall/abcdefghijk", std::nanf(""), 0.0f, false},
        {"hall/a", 16.0f, 0.0f, true},   {"hall/abcdefghijkl", -0.0f, 0.0f, true}, {"hall/a2", 1.0f, -1.0f, true},
        {"hall/abcdefgXijklmnopq", 1.0f, -1.0f, false},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Switch& s : switches) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(s.x) + "," + std::to_string(s.y));
            EXPECT_EQ(_masks->IsPointInMask(float2(s.x, s.y), s.name), s.hit);
        }
    }
    Util::String name = "hall/abcdefghijk";
    EXPECT_FALSE(_masks->IsPointInMask(float2(1.0f, 0.0f), name));
    name[15] = 'l';
    EXPECT_TRUE(_masks->IsPointInMask(float2(1.0f, 0.0f), name));
    // A short name held on the heap, asked twice (the second time as the kept one), then changed in place.
    Util::String held = "hall/abcdefgXijklmnopq";
    held = "hall/abcdefghijk";
    ASSERT_TRUE(held.UsesHeapBuffer());
    EXPECT_FALSE(_masks->IsPointInMask(float2(1.0f, 0.0f), held));
    EXPECT_FALSE(_masks->IsPointInMask(float2(1.0f, 0.0f), held));
    held[15] = 'l';
    EXPECT_TRUE(_masks->IsPointInMask(float2(1.0f, 0.0f), held));

    // A mask built after a test on its name, then every mask cleared.
    WriteModel("hall/abcdefghijl", "levels/atlas", 0.5f, 0.5f, 1.0f, 1.0f);
    _masks->LoadMask("hall/abcdefghijl");
    EXPECT_FALSE(_masks->IsPointInMask(float2(1.0f, 0.0f), name));
    EXPECT_TRUE(_masks->IsPointInMask(float2(1.0f, 1.0f), name));
    _masks->ClearMasks();
    EXPECT_TRUE(_masks->IsPointInMask(float2(1.0f, 0.0f), name));
}

TEST_F(MaskManagerTest, OnlyPicturesThatDecodeToEightBitGreyGiveMasks) {
    Gfx::PngSamples sixteen = GreyPng(4, 4, {});
    sixteen.bitDepth = 16;
    sixteen.rowBytes = 8;
    for (uint8_t v : kDiagonal) {
        sixteen.rows.insert(sixteen.rows.end(), {v, 0});
    }
    Gfx::PngSamples oneBit = GreyPng(4, 4, {0x80, 0x40, 0x20, 0x10});
    oneBit.bitDepth = 1;
    oneBit.rowBytes = 1;
    Gfx::PngSamples palette = GreyPng(4, 4, kDiagonal);
    palette.colorType = Gfx::PngSamples::Palette;
    palette.palette = {0, 0, 0, 255, 255, 255};
    Gfx::PngSamples rgba = GreyPng(4, 4, std::vector<uint8_t>(64, 7));
    rgba.colorType = Gfx::PngSamples::Rgba;
    rgba.rowBytes = 16;
    struct Case {
        const char* name;
        std::string png;
        bool mask;
        bool warned;
    };
    const std::string grey = Encode(GreyPng(4, 4, kDiagonal));
    const Case cases[] = {
        {"grey", grey, true, false},
        {"sixteen", Encode(sixteen), true, false},
        {"onebit", Encode(oneBit), true, false},
        {"palette", Encode(palette), false, true},
        {"rgba", Encode(rgba), false, true},
        {"huge", Encode(GreyPng(8193, 1, std::vector<uint8_t>(8193, 1))), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteMask(std::string("levels/") + c.name, c.png);
        WriteModel(std::string("hall/") + c.name, std::string("levels/") + c.name, 0.0f, 0.0f, 1.0f, 1.0f);
        TestSupport::ReportRecorder reports;
        const std::string model = std::string("hall/") + c.name;
        _masks->LoadMask(model.c_str());
        EXPECT_EQ(_masks->GetClickMask(model.c_str()) != nullptr, c.mask);
        EXPECT_EQ(reports.Printed().find(std::string(c.name) + ".png") != std::string::npos, c.warned);
        if (c.mask) {
            EXPECT_EQ(Rows(model.c_str()),
                      (std::vector<std::string>{"#...", ".#..", "..#.", "...#"}));
        }
    }
}

// A texture without a mask beside it is clickable in its whole rectangle; a
// mask that is there is part of the shipped data, and one that cannot be
// decoded stops the game naming it and why.
TEST_F(MaskManagerTest, AMissingMaskGivesNoneAndADamagedOneIsFatal) {
    WriteModel("hall/bare", "levels/bare", 0.0f, 0.0f, 1.0f, 1.0f);
    {
        TestSupport::ReportRecorder reports;
        _masks->LoadMask("hall/bare");
        EXPECT_EQ(_masks->GetClickMask("hall/bare"), nullptr);
        EXPECT_EQ(reports.Printed(), "");
    }
    std::string noise(300, '\0');
    for (size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<char>(i * 151 + 7);
    }
    const std::string grey = Encode(GreyPng(4, 4, kDiagonal));
    struct Case {
        const char* name;
        std::string png;
        const char* reason;
    };
    const Case cases[] = {
        {"noise", noise, "not a PNG file"},
        {"notpng", "GIF89a and nothing else", "not a PNG file"},
        {"empty", "", "the file is empty"},
        {"truncated", grey.substr(0, grey.size() / 2), ".+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteMask(std::string("levels/") + c.name, c.png);
        WriteModel(std::string("hall/") + c.name, std::string("levels/") + c.name, 0.0f, 0.0f, 1.0f, 1.0f);
        const std::string message = std::string("MaskManager: can't read click mask '.*/export_win32/textures/levels/") +
                                    c.name + ".png' \\(" + c.reason + "\\)!";
        EXPECT_EXIT(_masks->LoadMask((std::string("hall/") + c.name).c_str()), ::testing::ExitedWithCode(3), message);
    }
}

TEST_F(MaskManagerTest, TextureNamesThatLeaveTheTextureFolderGiveNoMask) {
    WriteMask("levels/atlas", Encode(GreyPng(4, 4, kDiagonal)));
    const std::string longName = "levels/" + std::string(1100, 'a');
    for (const std::string& texture : {std::string("../textures/levels/atlas"), std::string("/etc/atlas"),
                                       std::string("levels\\atlas"), std::string("c:levels/atlas"),
                                       std::string("levels//atlas"), longName}) {
        SCOPED_TRACE(texture);
        WriteModel("hall/sneaky", texture, 0.0f, 0.0f, 1.0f, 1.0f);
        TestSupport::ReportRecorder reports;
        _masks->ClearMasks();
        _masks->LoadMask("hall/sneaky");
        EXPECT_EQ(_masks->GetClickMask("hall/sneaky"), nullptr);
        EXPECT_EQ(reports.GetReports().size(), 1u);
    }
}

TEST_F(MaskManagerTest, RectanglesReachingOutsideTheTextureAreClipped) {
    WriteMask("levels/atlas", Encode(GreyPng(4, 4, kDiagonal)));
    WriteModel("hall/over", "levels/atlas", -0.5f, 0.5f, 1.5f, 2.0f);
    _masks->LoadMask("hall/over");
    EXPECT_EQ(Rows("hall/over"), (std::vector<std::string>{"..#.", "...#"}));
}

TEST_F(MaskManagerTest, AChangeImageKeepsThePixelsAfterTheNextLevelLoad) {
    WriteMask("levels/atlas", Encode(GreyPng(4, 4, kDiagonal)));
    WriteModel("hall/all", "levels/atlas", 0.0f, 0.0f, 1.0f, 1.0f);
    _masks->LoadMask("hall/all");
    Ptr<Graphics::MagicChangeImage> image = _masks->CreateChangeImage("hall/all");
    Ptr<Graphics::MagicChangeImage> none = _masks->CreateChangeImage("hall/unknown");
    _masks->OnLoad();  // no entity manager: every mask is dropped, none built
    EXPECT_EQ(_masks->GetClickMask("hall/all"), nullptr);
    EXPECT_EQ(image->GetValue1(), 4);
    EXPECT_EQ(image->GetValue2(), 4);
    EXPECT_EQ(image->GetFoundCode(), 1);
    EXPECT_TRUE(image->GetFound());
    const uint8_t* pixels = reinterpret_cast<const uint8_t*>(image->GetValue3());
    ASSERT_EQ(pixels, image->GetPixels().get());
    EXPECT_EQ(pixels[5], 255);  // read after the clear: still owned by the message
    EXPECT_EQ(pixels[6], 0);
    EXPECT_EQ(none->GetValue1(), -1);
    EXPECT_EQ(none->GetValue3(), 0);
    EXPECT_EQ(none->GetFoundCode(), -1);
    EXPECT_FALSE(none->GetFound());
}

TEST_F(MaskManagerTest, MasksAndModelsAreReadFromArchivesToo) {
    ASSERT_TRUE(IoTest::WriteZip(_sandbox / "export_win32.zip",
                                 {{"export_win32/textures/levels/packed.png", Encode(GreyPng(4, 4, kDiagonal))},
                                  {"export_win32/w2dmodels/levels/hall/packed.wmdl",
                                   ModelBytes("hall/packed", "levels/packed", 0.0f, 0.0f, 1.0f, 1.0f)}}));
    ASSERT_TRUE(_io->MountArchive(IO::URI("root:export_win32")));
    _masks->LoadMask("hall/packed");
    EXPECT_EQ(Rows("hall/packed"), (std::vector<std::string>{"#...", ".#..", "..#.", "...#"}));
}

// Damaged pictures and models through the whole path (decode, cut, clip, hit
// test): answers, never a crash. A picture the decoder finds damaged ends the
// game (above), so those mutants stop at the decoder here.
TEST_F(MaskManagerTest, MutatedMasksNeverCrash) {
    const std::string seed = Encode(GreyPng(4, 4, kDiagonal));
    const char* const tokens[] = {"IHDR", "IDAT", "IEND", "tRNS", "PLTE", "\xff\xff\xff\x7f", "\x00\x00\x20\x00"};
    std::mt19937 random(39);
    for (int run = 0; run < 300; ++run) {
        const std::string png = TestSupport::Mutate(seed, random, tokens);
        WriteMask("levels/fuzz", png);
        const float u0 = static_cast<float>(random() % 7) * 0.25f - 0.5f;
        const float v1 = static_cast<float>(random() % 7) * 0.25f;
        WriteModel("hall/fuzz", "levels/fuzz", u0, 0.0f, 1.0f, v1);
        TestSupport::ReportRecorder quiet;
        _masks->ClearMasks();
        Gfx::GrayImage probe;
        if (png.empty() || Gfx::ImageCodec::DecodeGrayPng(png.data(), png.size(), MaskManager::kMaxSide,
                                                          MaskManager::kMaxSide, probe) == Gfx::Results::InvalidData) {
            continue;
        }
        _masks->LoadMask("hall/fuzz");
        _masks->IsPointInMask(float2(static_cast<float>(random() % 9), static_cast<float>(random() % 9)), "hall/fuzz");
    }
}

// The mask's path as the texture loader names its alpha file.
std::string MaskPath(const char* texture) {
    return IO::AssignRegistry::Instance()
        ->ResolveAssignsInString(Util::String("tex:") + texture + ".png")
        .AsCharPtr();
}

// Samples of a texture's load that decodes the mask on the IO thread: the
// masks wait for them and cut from them, not from the file (which here says
// otherwise); without them (no samples, a cancelled load) the file is read.
// Whatever the order of the decode's end and the first question, the
// answers are the same.
TEST_F(MaskManagerTest, MasksOfATextureUnderWayAreCutFromItsLoadsDecode) {
    Gfx::GrayImage diagonal;
    const std::string diagonalPng = Encode(GreyPng(4, 4, kDiagonal));
    ASSERT_EQ(Gfx::ImageCodec::DecodeGrayPng(diagonalPng.data(), diagonalPng.size(), 4, 4, diagonal), Gfx::Results::Ok);
    const auto samples = std::make_shared<Gfx::GrayImage>(diagonal);
    using RowList = std::vector<std::string>;
    const RowList leftOfTheLoad = {"#.", ".#", "..", ".."};
    const RowList rightOfTheLoad = {"..", "..", "#.", ".#"};
    const RowList ofTheFile = {"##", "##", "##", "##"};
    enum class End { Samples, SamplesFromAnotherThread, NoSamples, Withdrawn };
    struct Case {
        const char* name;
        End end;
        const RowList& left;
        const RowList& right;
    };
    const Case cases[] = {
        {"samples", End::Samples, leftOfTheLoad, rightOfTheLoad},
        {"samples from another thread", End::SamplesFromAnotherThread, leftOfTheLoad, rightOfTheLoad},
        {"no samples", End::NoSamples, ofTheFile, ofTheFile},
        {"withdrawn", End::Withdrawn, ofTheFile, ofTheFile},
    };
    WriteModel("hall/left", "levels/atlas", 0.0f, 0.0f, 0.5f, 1.0f);
    WriteModel("hall/right", "levels/atlas", 0.5f, 0.0f, 1.0f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the manager would read, had it to.
        WriteMask("levels/atlas", Encode(GreyPng(4, 4, std::vector<uint8_t>(16, 3))));
        _masks->ClearMasks();
        std::shared_ptr<Direct3D9::SharedAlphaMask> decode = Direct3D9::SharedAlphaMask::Announce(MaskPath("levels/atlas"));
        _masks->LoadMask("hall/left");
        _masks->LoadMask("hall/right");
        _masks->LoadMask("hall/left");
        std::thread finisher;
        switch (c.end) {
        case End::Samples: decode->Finish(samples); break;
        case End::SamplesFromAnotherThread: finisher = std::thread([&] { decode->Finish(samples); }); break;
        case End::NoSamples: decode->Finish(nullptr); break;
        case End::Withdrawn: decode->Withdraw(); break;
        }
        // The first question waits for the decode.
        EXPECT_EQ(_masks->IsPointInMask(float2(1.0f, 0.0f), "hall/left"), c.left[0][1] == '#');
        EXPECT_EQ(_masks->IsPointInMask(float2(0.0f, 0.0f), "hall/left"), c.left[0][0] == '#');
        EXPECT_EQ(Rows("hall/left"), c.left);
        EXPECT_EQ(Rows("hall/right"), c.right);
        if (finisher.joinable()) {
            finisher.join();
        }
        decode->Withdraw();
        EXPECT_EQ(decode.use_count(), 1) << "the manager let go of the decode";
    }
}

// A frame's start takes the decodes that have ended, without waiting for
// the others; a question waits only for the decode its answer comes from
// (a hot spot of a level's first frame asks for a mask no entity names).
TEST_F(MaskManagerTest, AFrameTakesTheDecodesThatEndedAndAQuestionWaitsOnlyForItsOwn) {
    WriteMask("levels/done", Encode(GreyPng(4, 4, kDiagonal)));
    WriteMask("levels/late", Encode(GreyPng(4, 4, kDiagonal)));
    WriteModel("hall/done", "levels/done", 0.0f, 0.0f, 1.0f, 1.0f);
    WriteModel("hall/late", "levels/late", 0.0f, 0.0f, 1.0f, 1.0f);
    std::shared_ptr<Direct3D9::SharedAlphaMask> done = Direct3D9::SharedAlphaMask::Announce(MaskPath("levels/done"));
    std::shared_ptr<Direct3D9::SharedAlphaMask> late = Direct3D9::SharedAlphaMask::Announce(MaskPath("levels/late"));
    _masks->LoadMask("hall/done");
    _masks->LoadMask("hall/late");
    done->Finish(nullptr);
    _masks->OnBeginFrame();
    EXPECT_EQ(done.use_count(), 1);
    EXPECT_EQ(late.use_count(), 2);
    EXPECT_EQ(Rows("hall/done"), (std::vector<std::string>{"#...", ".#..", "..#.", "...#"}));
    EXPECT_TRUE(_masks->IsPointInMask(float2(1.0f, 0.0f), "hall/unknown"));
    EXPECT_EQ(_masks->CreateChangeImage("")->GetValue1(), -1);
    EXPECT_EQ(_masks->GetTextureMask("levels/done")->width, 4);
    EXPECT_EQ(late.use_count(), 2);
    EXPECT_FALSE(late->IsFinished());
    late->Withdraw();
    done->Withdraw();
    EXPECT_EQ(Rows("hall/late"), (std::vector<std::string>{"#...", ".#..", "..#.", "...#"}));
}

// A level's pictures as the game loads them: the texture through the IO
// thread on the fake device, the masks on this thread.
class MaskManagerTextureLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        _ioThread->Open();
        ASSERT_TRUE(_display->Open());
        ASSERT_TRUE(_renderDevice->Open());
        Platform::FileSystem::CreateDirectories((_sandbox / "export_win32/textures/levels").c_str());
        Platform::FileSystem::CreateDirectories((_sandbox / "export_win32/w2dmodels/levels/hall").c_str());
    }
    void TearDown() override {
        if (_texture.IsValid()) {
            _texture->Unload();
            _texture->SetLoader(nullptr);
        }
        _masks->ClearMasks();
        _renderDevice->Close();
        _display->Close();
        _ioThread->Close();
    }
    void Write(const std::string& relative, const std::string& bytes) {
        ASSERT_TRUE(TestSupport::WriteFile(_sandbox / ("export_win32/" + relative), bytes));
    }
    // The mask the manager cuts for the model, in mask; a failure when it
    // cuts none or one of another size than width x height, whose pixels the
    // caller must not read.
    testing::AssertionResult LoadMask(const char* model, uint32_t width, uint32_t height,
                                      const MaskManager::Mask*& mask) {
        _masks->LoadMask(model);
        mask = _masks->GetClickMask(model);
        if (mask == nullptr) {
            return testing::AssertionFailure() << "no mask cut for " << model;
        }
        if (mask->width != static_cast<int32_t>(width) || mask->height != static_cast<int32_t>(height)) {
            return testing::AssertionFailure() << "the mask of " << model << " is " << mask->width << " x "
                                               << mask->height << ", not " << width << " x " << height;
        }
        return testing::AssertionSuccess();
    }
    // One frame of the engine: the render device's frame ends the hold on
    // the decodes, whether or not a mask manager runs.
    void Frame() {
        ASSERT_TRUE(_renderDevice->BeginFrame());
        _renderDevice->EndFrame();
    }
    // A picture of the size beside its gray mask, and a model of all of it.
    void WriteTexture(const char* texture, uint32_t width, uint32_t height, const std::vector<uint8_t>& mask) {
        std::vector<uint8_t> colour(width * height * 4, 0x80);
        std::vector<uint8_t> jpeg;
        ASSERT_EQ(Gfx::ImageCodec::EncodeJpeg(colour.data(), width, height, 90, jpeg), Gfx::Results::Ok);
        Write(std::string("textures/") + texture + ".jpg", std::string(jpeg.begin(), jpeg.end()));
        Write(std::string("textures/") + texture + ".png", Encode(GreyPng(width, height, mask)));
    }
    // The texture loaded to the end, through the IO thread or on this one.
    void LoadTexture(const char* texture, bool throughTheIoThread) {
        if (_texture.IsValid()) {
            _texture->Unload();
            _texture->SetLoader(nullptr);
        }
        _texture = CoreGraphics::Texture::Create();
        _texture->SetResourceId(Util::String("tex:") + texture + ".jpg");
        _texture->SetLoader(Ptr<Resources::ResourceLoader>(CoreGraphics::StreamTextureLoader::Create()));
        _texture->SetAsyncEnabled(throughTheIoThread);
        ASSERT_TRUE(TestSupport::WaitFor([&] { return _texture->Load() != Resources::Resource::Pending; }));
        ASSERT_EQ(_texture->GetState(), Resources::Resource::Loaded);
    }

    IoTest::Sandbox _sandbox;
    Ptr<Core::CoreServer> _core = Core::CoreServer::Create();
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
    Ptr<IO::IoInterface> _ioThread = IO::IoInterface::Create();
    Gfx::FakeBackend _backend{GraphicsTest::Monitor(1920, 1080)};
    Gfx::ScopedBackend _scope{_backend};
    Ptr<CoreGraphics::DisplayDevice> _display = CoreGraphics::DisplayDevice::Create();
    Ptr<CoreGraphics::RenderDevice> _renderDevice = CoreGraphics::RenderDevice::Create();
    Ptr<MaskManager> _masks = MaskManager::Create();
    Ptr<CoreGraphics::Texture> _texture;
};

// The click mask and the texture's alpha come from one decode of the mask:
// the file is changed once the texture's load has decoded it on the IO
// thread, so a second decode would show in the mask. Hits and alpha are the
// file's first samples, pixel for pixel.
TEST_F(MaskManagerTextureLoadTest, TheClickMaskAndTheTexturesAlphaComeFromOneDecode) {
    constexpr uint32_t kWidth = 8;
    constexpr uint32_t kHeight = 4;
    const std::vector<uint8_t> samples = MixedSamples(kWidth * kHeight, 7);
    WriteTexture("levels/atlas", kWidth, kHeight, samples);
    Write("w2dmodels/levels/hall/all.wmdl", ModelBytes("hall/all", "levels/atlas", 0, 0, 1, 1));

    Ptr<CoreGraphics::StreamTextureLoader> loader = CoreGraphics::StreamTextureLoader::Create();
    _texture = CoreGraphics::Texture::Create();
    _texture->SetResourceId("tex:levels/atlas.jpg");
    _texture->SetLoader(loader);
    _texture->SetAsyncEnabled(true);
    ASSERT_EQ(_texture->Load(), Resources::Resource::Pending);
    const Ptr<IO::ReadStream> read = loader->GetPendingRead();
    ASSERT_TRUE(read.IsValid());
    ASSERT_TRUE(TestSupport::WaitFor([&] { return read->Handled(); }));
    // What a second decode would find.
    Write("textures/levels/atlas.png", Encode(GreyPng(kWidth, kHeight, std::vector<uint8_t>(samples.size(), 0))));

    const MaskManager::Mask* mask = nullptr;
    ASSERT_TRUE(LoadMask("hall/all", kWidth, kHeight, mask));
    ASSERT_TRUE(TestSupport::WaitFor([&] { return _texture->Load() != Resources::Resource::Pending; }));
    ASSERT_EQ(_texture->GetState(), Resources::Resource::Loaded);
    Gfx::LockedRect locked;
    Gfx::Texture* texels = _texture->GetD3D9Texture();
    ASSERT_EQ(texels->LockRect(0, locked, nullptr, Gfx::LockFlags::ReadOnly), Gfx::Results::Ok);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const uint8_t sample = samples[y * kWidth + x];
            EXPECT_EQ(_masks->IsPointInMask(float2(static_cast<float>(x), static_cast<float>(y)), "hall/all"), sample != 0);
            EXPECT_EQ(static_cast<const uint8_t*>(locked.bits)[y * locked.pitch + x * 4 + 3], sample);
        }
    }
    texels->UnlockRect(0);
}

// A texture loaded before its mask is asked for (the desk's, loaded for the
// room before it): the mask is cut from the samples that load decoded, on the
// IO thread or on this one, not from a decode here, which would find the
// file changed since. A texture nobody asks a mask of keeps its samples no
// longer than the frame after its load.
TEST_F(MaskManagerTextureLoadTest, AMaskAskedForAfterItsTexturesLoadIsCutFromThatLoadsDecode) {
    constexpr uint32_t kWidth = 8;
    constexpr uint32_t kHeight = 4;
    const std::vector<uint8_t> samples = MixedSamples(kWidth * kHeight, 5);
    Write("w2dmodels/levels/hall/all.wmdl", ModelBytes("hall/all", "levels/atlas", 0, 0, 1, 1));
    for (const bool throughTheIoThread : {true, false}) {
        SCOPED_TRACE(throughTheIoThread ? "through the IO thread" : "on this thread");
        _masks->ClearMasks();
        WriteTexture("levels/atlas", kWidth, kHeight, samples);
        LoadTexture("levels/atlas", throughTheIoThread);
        // What a decode here would find.
        Write("textures/levels/atlas.png", Encode(GreyPng(kWidth, kHeight, std::vector<uint8_t>(samples.size(), 0))));

        const MaskManager::Mask* mask = nullptr;
        ASSERT_TRUE(LoadMask("hall/all", kWidth, kHeight, mask));
        for (uint32_t i = 0; i < samples.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(mask->pixels.get()[i], samples[i] != 0 ? 255 : 0);
        }
    }

    // Loaded, never asked for: two frames later its samples are gone.
    _masks->ClearMasks();
    WriteTexture("levels/unasked", kWidth, kHeight, samples);
    LoadTexture("levels/unasked", true);
    const std::shared_ptr<Direct3D9::SharedAlphaMask> decode =
        Direct3D9::SharedAlphaMask::Find(MaskPath("levels/unasked"));
    ASSERT_NE(decode, nullptr);
    _masks->OnBeginFrame();
    Frame();
    EXPECT_NE(decode->Await(std::chrono::milliseconds(0)), nullptr);
    _masks->OnBeginFrame();
    Frame();
    EXPECT_EQ(decode->Await(std::chrono::milliseconds(0)), nullptr);
}

// The game world's items on "hall" name masks: "key" a mask and an end mask,
// "lamp" an empty mask (and so no end mask either), "book" the key's mask
// again.
class MaskManagerWorld : public GameTest::GameWorld {
protected:
    MaskManagerWorld() {
        Platform::FileSystem::CreateDirectories(Path("export_win32/textures/levels").c_str());
        Platform::FileSystem::CreateDirectories(Path("export_win32/w2dmodels/levels/hall").c_str());
        std::vector<uint8_t> samples(16, 9);
        Gfx::PngSamples png = GreyPng(4, 4, samples);
        std::vector<uint8_t> bytes;
        Gfx::ImageCodec::EncodePng(png, bytes);
        EXPECT_TRUE(TestSupport::WriteFile(Path("export_win32/textures/levels/atlas.png"),
                                           std::string(bytes.begin(), bytes.end())));
        for (const char* model : {"hall/key", "hall/open", "hall/lamp"}) {
            Wmdl::ModelSource source;
            source.name = model;
            source.texture = "levels/atlas";
            const float uvs[4][2] = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}};
            for (int i = 0; i < 4; ++i) {
                source.uvs[i][0] = uvs[i][0];
                source.uvs[i][1] = uvs[i][1];
            }
            EXPECT_TRUE(TestSupport::WriteFile(Path(std::string("export_win32/w2dmodels/levels/") + model + ".wmdl"),
                                               Wmdl::WriteModel(source)));
        }
        UseBlueprints("<BluePrints><Entity type=\"Item\" cppclass=\"Entity\">"
                      "<Property type=\"MaskManagerTestClasses::ClickMaskProperty\"/></Entity></BluePrints>");
        Build(nullptr);
        struct Names {
            const char* item;
            const char* mask;
            const char* maskEnd;
        };
        for (const Names& names : {Names{"key", "hall/key", "hall/open"}, Names{"lamp", "", "hall/lamp"},
                                   Names{"book", "hall/key", ""}}) {
            const CategoryManager::Entry row = Row("Item", names.item);
            row.valueTable->SetString(Attr::W2DInputClickMask, row.row, names.mask);
            row.valueTable->SetString(Attr::W2DInputClickMaskEnd, row.row, names.maskEnd);
        }
        _globals->SetString(Attr::CurrentLevel, "hall");
        for (const char* name : {"key", "lamp", "book"}) {
            _entityManager->AttachEntity(Make("Item", name));
        }
    }

    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<MaskManager> _masks = MaskManager::Create();
};

TEST_F(MaskManagerWorld, EachLevelLoadBuildsTheMasksItsEntitiesName) {
    _masks->OnLoad();
    EXPECT_NE(_masks->GetClickMask("hall/key"), nullptr);
    EXPECT_NE(_masks->GetClickMask("hall/open"), nullptr);
    EXPECT_EQ(_masks->GetClickMask("hall/lamp"), nullptr);  // after an empty mask name
    EXPECT_EQ(_masks->GetClickMask("hall/key")->width, 2);
    EXPECT_TRUE(_masks->IsPointInMask(float2(1.0f, 1.0f), "hall/key"));
    EXPECT_TRUE(_masks->IsPointInMask(float2(1.0f, 1.0f), "hall/lamp"));  // no mask: the whole rectangle
    // On another level none of these entities counts: every mask is gone.
    _globals->SetString(Attr::CurrentLevel, "study");
    _masks->OnLoad();
    EXPECT_EQ(_masks->GetClickMask("hall/key"), nullptr);
    EXPECT_EQ(_masks->GetClickMask("hall/open"), nullptr);
}

// The same world with the atlas's texture loaded on the fake device, as a
// room's texture stays loaded into the close-up that shows it too.
class MaskManagerWorldTexture : public MaskManagerWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(_display->Open());
        ASSERT_TRUE(_renderDevice->Open());
        std::vector<uint8_t> colour(4 * 4 * 4, 0x80);
        std::vector<uint8_t> jpeg;
        ASSERT_EQ(Gfx::ImageCodec::EncodeJpeg(colour.data(), 4, 4, 90, jpeg), Gfx::Results::Ok);
        ASSERT_TRUE(TestSupport::WriteFile(Path("export_win32/textures/levels/atlas.jpg"),
                                           std::string(jpeg.begin(), jpeg.end())));
        _texture->SetResourceId("tex:levels/atlas.jpg");
        _texture->SetLoader(Ptr<Resources::ResourceLoader>(CoreGraphics::StreamTextureLoader::Create()));
        ASSERT_EQ(_texture->Load(), Resources::Resource::Loaded);
    }
    void TearDown() override {
        _texture->Unload();
        _texture->SetLoader(nullptr);
        _masks->ClearMasks();
        _renderDevice->Close();
        _display->Close();
    }
    // The atlas's mask file from now on: every sample 0, so masks cut from a
    // decode of it hit nowhere.
    void ClearTheMaskFile() {
        ASSERT_TRUE(TestSupport::WriteFile(Path("export_win32/textures/levels/atlas.png"),
                                           Encode(GreyPng(4, 4, std::vector<uint8_t>(16, 0)))));
    }

    Gfx::FakeBackend _backend{GraphicsTest::Monitor(1920, 1080)};
    Gfx::ScopedBackend _scope{_backend};
    Ptr<CoreGraphics::DisplayDevice> _display = CoreGraphics::DisplayDevice::Create();
    Ptr<CoreGraphics::RenderDevice> _renderDevice = CoreGraphics::RenderDevice::Create();
    Ptr<CoreGraphics::Texture> _texture = CoreGraphics::Texture::Create();
};

// Masks cut from a loaded texture's decode are cut from it again at the next
// level load while the texture stays loaded, frames after its load; once no
// level cuts from them the samples are let go, and a later level reads the
// file.
TEST_F(MaskManagerWorldTexture, ALevelCutsFromTheDecodeTheLevelBeforeCutFrom) {
    _masks->OnLoad();
    for (int frame = 0; frame < 3; ++frame) {
        _masks->OnBeginFrame();
        ASSERT_TRUE(_renderDevice->BeginFrame());
        _renderDevice->EndFrame();
    }
    ClearTheMaskFile();
    _masks->OnLoad();
    EXPECT_TRUE(_masks->IsPointInMask(float2(1.0f, 1.0f), "hall/key"));
    EXPECT_TRUE(_masks->IsPointInMask(float2(0.0f, 0.0f), "hall/open"));

    _globals->SetString(Attr::CurrentLevel, "study");
    _masks->OnLoad();
    const std::shared_ptr<Direct3D9::SharedAlphaMask> decode = Direct3D9::SharedAlphaMask::Find(MaskPath("levels/atlas"));
    ASSERT_NE(decode, nullptr);
    EXPECT_EQ(decode->Await(std::chrono::milliseconds(0)), nullptr);
    _globals->SetString(Attr::CurrentLevel, "hall");
    _masks->OnLoad();
    EXPECT_FALSE(_masks->IsPointInMask(float2(1.0f, 1.0f), "hall/key"));
}

} // namespace
