/*
 * Checks the text format of particle data from both sides: what a valid text turns into, and which
 * texts are refused. Each test gives a text to a parser and reads back either the emitter
 * definitions or the error. A refused text must leave a message and no emitters, so a caller never
 * sees half a result. The last tests cover the limits on the input itself: its terminator, its
 * size and its number of emitters.
 */
#include "platform/particles/ParticleDataParser.h"

#include "support/DataFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::EmitterDefinition;
using Platform::ParticleDataParser;

// Wraps type keys into a complete text.
std::string WithType(const std::string& typeKeys) {
    return "corvane-particles 1\nemitter e\n type\n" + typeKeys + "\n end\nend\n";
}

// Pins the demo data to the format: one emitter in each sample, with the name and number of types
// listed here.
TEST(ParticleDataParserTest, ReadsTheSampleEmitters) {
    struct Case { const char* file; const char* name; std::size_t types; };
    const Case cases[] = {
        {"sparkle.particles", "sparkle", 1},
        {"glow.particles", "glow", 2},
        {"trail.particles", "trail", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string text = TestSupport::ReadDemoFile(std::string("particles/") + c.file);
        // Stops at an empty text, so that it is not mistaken for a parse failure.
        ASSERT_FALSE(text.empty());
        ParticleDataParser parser;
        ASSERT_TRUE(parser.Parse(text.c_str())) << parser.Error();
        ASSERT_EQ(parser.Emitters().size(), 1u);
        EXPECT_EQ(parser.Emitters()[0].name, c.name);
        EXPECT_EQ(parser.Emitters()[0].types.size(), c.types);
    }
}

// Gives each key a value that can be told apart from its neighbours, so that two values swapped or
// stored in the wrong field show up. It also covers comments, a quoted name with a space, and a
// type closed on its own line.
TEST(ParticleDataParserTest, ReadsEveryKey) {
    const char* text = R"(corvane-particles 1
# comment line
emitter "two words"   # trailing comment
    duration 0.25
    shape rect 40 10
    seed 99
    type
        intensive 1
        frames 3 cycle 0.05
        aspect 2
        burst 7
        rate 12.5
        life 0.5 1
        speed -5 20
        direction 10 80
        gravity 1 -2
        size 8 2
        spin -90 90
        angle 0 45
        color 80FF0000 00112233
    end
end
emitter other
    shape circle 5
    type end
end
)";
    ParticleDataParser parser;
    ASSERT_TRUE(parser.Parse(text)) << parser.Error();
    ASSERT_EQ(parser.Emitters().size(), 2u);
    const EmitterDefinition& e = parser.Emitters()[0];
    EXPECT_EQ(e.name, "two words");
    EXPECT_FLOAT_EQ(e.durationSec, 0.25f);
    EXPECT_EQ(e.shape, EmitterDefinition::Shape::Rectangle);
    EXPECT_FLOAT_EQ(e.shapeWidth, 40.0f);
    EXPECT_FLOAT_EQ(e.shapeHeight, 10.0f);
    EXPECT_EQ(e.seed, 99u);
    const EmitterDefinition::Type& t = e.types.at(0);
    EXPECT_TRUE(t.intensive);
    EXPECT_EQ(t.frameCount, 3);
    EXPECT_EQ(t.frameMode, EmitterDefinition::FrameMode::Cycle);
    EXPECT_FLOAT_EQ(t.framePeriodSec, 0.05f);
    EXPECT_EQ(t.burst, 7);
    EXPECT_FLOAT_EQ(t.ratePerSec, 12.5f);
    EXPECT_FLOAT_EQ(t.lifeSec.min, 0.5f);
    EXPECT_FLOAT_EQ(t.speed.min, -5.0f);
    EXPECT_FLOAT_EQ(t.directionDeg.max, 80.0f);
    EXPECT_FLOAT_EQ(t.gravityY, -2.0f);
    EXPECT_FLOAT_EQ(t.sizeEnd, 2.0f);
    EXPECT_FLOAT_EQ(t.spinDegPerSec.min, -90.0f);
    EXPECT_FLOAT_EQ(t.angleDeg.max, 45.0f);
    EXPECT_EQ(t.colourStart, 0x80FF0000u);
    EXPECT_EQ(t.colourEnd, 0x00112233u);
    // "frames 3" becomes three entries numbered from 0, so the last one has index 2. Their longer
    // side is 1 and the aspect shortens the other: aspect 2 gives 1 x 0.5.
    ASSERT_EQ(t.frames.size(), 3u);
    EXPECT_EQ(t.frames[2].index, 2);
    EXPECT_FLOAT_EQ(t.frames[2].width, 1.0f);  // aspect 2: wide
    EXPECT_FLOAT_EQ(t.frames[2].height, 0.5f);

    const EmitterDefinition& other = parser.Emitters()[1];
    EXPECT_EQ(other.shape, EmitterDefinition::Shape::Circle);
    EXPECT_NE(other.seed, e.seed);  // seeded from its name
    // A type that gives no frames key still has one frame.
    EXPECT_EQ(other.types.at(0).frames.size(), 1u);
}

// The header alone makes a valid text; an empty emitter list is not an error.
TEST(ParticleDataParserTest, AcceptsATextWithoutEmitters) {
    ParticleDataParser parser;
    EXPECT_TRUE(parser.Parse("corvane-particles 1\n# nothing yet\n"));
    EXPECT_TRUE(parser.Emitters().empty());
}

// Each case is meant to break one rule, named in its first field. Many are written on a single
// line, which works because line ends count as plain space between words, except inside quotes.
TEST(ParticleDataParserTest, RejectsMalformedData) {
    struct Case { const char* why; std::string text; };
    const Case cases[] = {
        {"empty", ""},
        {"no header", "emitter e type end end"},
        {"wrong header", "particles 1"},
        {"wrong version", "corvane-particles 2"},
        {"version missing", "corvane-particles"},
        {"unknown top key", "corvane-particles 1 fog"},
        {"emitter without name", "corvane-particles 1 emitter"},
        {"empty quoted name", "corvane-particles 1 emitter \"\" type end end"},
        {"unterminated quote", "corvane-particles 1 emitter \"abc"},
        {"line end in quote", "corvane-particles 1 emitter \"a\nb\" type end end"},
        {"name too long", "corvane-particles 1 emitter " + std::string(129, 'n') + " type end end"},
        {"duplicate name", "corvane-particles 1 emitter a type end end emitter a type end end"},
        {"no end", "corvane-particles 1 emitter e type end"},
        {"type without end", "corvane-particles 1 emitter e type"},
        {"no type", "corvane-particles 1 emitter e end"},
        {"unknown emitter key", "corvane-particles 1 emitter e colour 1 type end end"},
        {"unknown type key", WithType("wobble 3")},
        {"quoted key", WithType("\"rate\" 3")},
        {"unknown shape", "corvane-particles 1 emitter e shape star type end end"},
        {"shape missing size", "corvane-particles 1 emitter e shape rect 4 type end end"},
        {"key twice", WithType("rate 1 rate 2")},
        {"emitter key twice", "corvane-particles 1 emitter e duration 1 duration 2 type end end"},
        {"not a number", WithType("rate fast")},
        {"trailing junk", WithType("rate 12x")},
        {"exponent", WithType("rate 1e3")},
        {"plus sign", WithType("rate +3")},
        {"nan", WithType("rate nan")},
        {"infinity", WithType("gravity inf 0")},
        {"rate too high", WithType("rate 10001")},
        {"negative burst", WithType("burst -1")},
        {"burst too big", WithType("burst 1001")},
        {"fractional burst", WithType("burst 2.5")},
        {"life zero", WithType("life 0 1")},
        {"life backwards", WithType("life 2 1")},
        {"duration zero", "corvane-particles 1 emitter e duration 0 type end end"},
        {"frames zero", WithType("frames 0 fixed")},
        {"frames too many", WithType("frames 257 fixed")},
        {"frame mode unknown", WithType("frames 2 bounce")},
        {"cycle without period", WithType("frames 2 cycle")},
        {"intensive 2", WithType("intensive 2")},
        {"short colour", WithType("color FFFFFF FFFFFFFF")},
        {"colour not hex", WithType("color FFFFFFFG FFFFFFFF")},
        {"colour missing", WithType("color FFFFFFFF")},
        {"huge integer", WithType("burst 99999999999999999999")},
        {"control byte", WithType("rate \x01" "1")},
        {"nine types", "corvane-particles 1 emitter e" + [] {
             std::string s;
             // Nine complete types, each valid alone, so that their number is what gets refused.
             for (int i = 0; i < 9; ++i) s += " type end";
             return s;
         }() + " end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ParticleDataParser parser;
        // The text is a std::string, so it is parsed with its known size and not up to a
        // terminator.
        EXPECT_FALSE(parser.Parse(c.text));
        EXPECT_FALSE(parser.Error().empty());
        // The list must be empty even where the fault comes after a complete emitter, as in the
        // duplicate name case.
        EXPECT_TRUE(parser.Emitters().empty());
    }
}

TEST(ParticleDataParserTest, ErrorNamesTheLine) {
    ParticleDataParser parser;
    EXPECT_FALSE(parser.Parse(WithType("rate 1\nlife 1 x")));
    EXPECT_EQ(parser.Error().rfind("line 5:", 0), 0u) << parser.Error();
}

// The two ways to call Parse treat a NUL differently: a C string ends there, while in a sized text
// it is a byte like the others and gets refused.
TEST(ParticleDataParserTest, StopsAtTheFirstNulByte) {
    std::string text = WithType("rate 5");
    // Appended as a single char, because a "\0" literal would add nothing to the string.
    text += '\0';
    text += "garbage that is never read";
    ParticleDataParser parser;
    EXPECT_TRUE(parser.Parse(text.c_str()));
    EXPECT_FALSE(parser.Parse(std::string_view(text)));  // a sized text with a NUL inside
    // A null pointer is refused like malformed data and is not read.
    EXPECT_FALSE(parser.Parse(static_cast<const char*>(nullptr)));
}

// The string's own terminator lies ten bytes beyond the cap, so a search that stops at the cap
// does not meet it.
TEST(ParticleDataParserTest, RejectsDataWithoutNulWithinTheCap) {
    std::string big(ParticleDataParser::kMaxDataBytes + 10, ' ');
    ParticleDataParser parser;
    EXPECT_FALSE(parser.Parse(big.c_str()));
}

TEST(ParticleDataParserTest, CapsTheEmitterCount) {
    std::string text = "corvane-particles 1\n";
    // The loop includes its limit, so the text holds one emitter too many. The numbered names keep
    // the duplicate name rule out of it.
    for (int i = 0; i <= ParticleDataParser::kMaxEmitters; ++i) {
        text += "emitter e" + std::to_string(i) + " type end end\n";
    }
    ParticleDataParser parser;
    EXPECT_FALSE(parser.Parse(text));
}

} // namespace
