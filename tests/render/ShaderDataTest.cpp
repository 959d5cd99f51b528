/*
 * Reads the shader dictionary and every effect it names, and checks that the data keeps the rules
 * the loading code depends on. The dictionary is cut into lines, each line is turned into a file
 * path, and each file is parsed as an effect. The feature names of all effects go into one shared
 * table, whose size is checked at the end.
 */
#include "platform/gfx/EffectDescription.h"
#include "render/ShaderFeature.h"
#include "support/DataFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The demo shader dictionary and the effects it lists, as the data tree ships
// them (read from data/shd, where the data build copies them from).
TEST(ShaderDataTest, TheDictionaryListsParsableEffectsWithFewEnoughFeatures) {
    const std::string dictionary = TestSupport::ReadDemoFile("shd/shaders.dic");
    ASSERT_FALSE(dictionary.empty());
    EXPECT_EQ(dictionary.find('\r'), std::string::npos) << "line-feed line ends only";
    ASSERT_EQ(dictionary.back(), '\n');
    std::vector<std::string> lines;
    // The final line feed asserted above guarantees that find succeeds; without it end + 1 would
    // wrap to 0 and the loop would start over. For "a\nb\n" start takes the values 0 and 2 and
    // stops at 4.
    for (size_t start = 0, end; start < dictionary.size(); start = end + 1) {
        end = dictionary.find('\n', start);
        lines.push_back(dictionary.substr(start, end - start));
    }
    const std::set<std::string> unique(lines.begin(), lines.end());
    EXPECT_EQ(unique.size(), lines.size()) << "no line twice";
    EXPECT_EQ(unique.count(""), 0u) << "no empty line";
    for (const char* wanted : {"shd:gui", "shd:quad", "shd:fullscreen", "shd:w2dparticle_norm", "shd:w2dparticle_intense"}) {
        EXPECT_EQ(unique.count(wanted), 1u) << wanted;
    }

    CoreGraphics::ShaderFeature features;
    for (const std::string& id : lines) {
        ASSERT_EQ(id.rfind("shd:", 0), 0u) << id;
        // Dropping the 4 characters of "shd:" turns "shd:gui" into the path "shd/gui".
        const std::string text = TestSupport::ReadDemoFile("shd/" + id.substr(4));
        Platform::Gfx::EffectDescription effect;
        std::string error;
        ASSERT_TRUE(Platform::Gfx::EffectDescription::Parse(text.data(), text.size(), effect, error)) << id << ": " << error;
        for (const auto& technique : effect.techniques) {
            for (const auto& annotation : technique.annotations) {
                if (annotation.name == "Mask") {
                    // Called only to enter the names into the table; the returned mask isn't
                    // needed. A name already met takes no further place.
                    features.StringToMask(Util::String(annotation.value.c_str()));
                }
            }
        }
    }
    EXPECT_LE(features.GetNumFeatures(), CoreGraphics::ShaderFeature::kMaxFeatures);
}

} // namespace
