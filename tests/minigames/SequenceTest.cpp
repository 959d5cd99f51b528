/*
 * Plays the number-memory mini-game through its manager, with time moved by hand and clicks sent
 * as input messages. Start() stores a game row, loads it, seeds the random source and starts the
 * game; Frame() then moves the clock before the manager's frame runs. The game's answers are read
 * from outside: Lit() folds the visibility messages into _lit, and Sounds() counts the effects
 * played so far. Presses are judged once a show has ended, so the tests that play call Start(),
 * WatchShow() and Press() in that order. They read the drawn numbers from the game and rely on no
 * particular ones.
 */
#include "foundation/console/Console.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "gameplay/W2DInputMessages.h"
#include "io/LogFileConsoleHandler.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGameWorld.h"
#include "minigames/NamedGameWorld.h"
#include "minigames/Sequence.h"
#include "platform/RuntimeRandom.h"
#include "support/ClassRegistration.h"
#include "support/NumberedGuids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidText;

// The memory game's level: buttons "button_1".."button_7" (Guids 101..107),
// active lights (201..), progress lights (301..) and warning lights (401..,
// not listed in the row), plus "buttonX" (108), a button without "_". The
// fixture follows which of them are lit from the visibility messages they get.
class SequenceTest : public MiniGamesTest::NamedGameWorld {
protected:
    static constexpr int kButtons = 100;
    static constexpr int kActives = 200;
    static constexpr int kLights = 300;
    static constexpr int kWrongs = 400;
    static constexpr double kFrame = 0.25;

    SequenceTest() {
        for (int n = 1; n <= 7; n++) {
            Light("button_", n, kButtons);
            Light("active_", n, kActives);
            Light("light_", n, kLights);
            Light("wrong_", n, kWrongs);
        }
        // Guid 108 directly follows the seven numbered buttons, so Click(kButtons + 8) reaches
        // this one.
        AttachNamed("buttonX", kButtons + 8);
    }

    void Light(const char* prefix, int n, int base) { AttachNamed(prefix + std::to_string(n), base + n); }
    // Gives "101;..107;201;..207;301;..307;108" in their Guid text form: 22 entries parted by
    // semicolons, with none after the last.
    std::string Items() const {
        std::string items;
        for (int base : {kButtons, kActives, kLights}) {
            for (int n = 1; n <= 7; n++) {
                items += NumberedGuidText(base + n) + ";";
            }
        }
        return items + NumberedGuidText(kButtons + 8);
    }
    // The row has to be stored before OnLoad, which makes the game from it. The seed is set right
    // before the start because starting already draws the first sequence; anything drawn in
    // between would change the numbers. The check is an EXPECT since a gtest ASSERT cannot be used
    // in a function that returns a value.
    Ptr<Sequence> Start(uint32_t seed = 58) {
        AddGameRow(1, "sequence", "notstandart", "notstarted", "hall", Items());
        _miniGames->OnLoad();
        const Ptr<MiniGame> game = _miniGames->GetMiniGameByName("sequence");
        EXPECT_TRUE(game.IsValid() && game->IsA(Sequence::RTTI));
        Platform::RuntimeRandom::Seed(seed);
        _miniGames->StartMiniGame("sequence");
        return game.Cast<Sequence>();
    }
    void Frame(double seconds = kFrame) {
        _time->UpdateTime(seconds, ++_frameId);
        _miniGames->OnFrame();
    }
    // Runs whole frames until the time is reached, so a time that is no multiple of 0.25 is
    // rounded up: 0.75 gives three frames, and 0.6 would give three as well.
    void Frames(double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            Frame();
        }
    }
    void Click(int guid) {
        Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
        click->guid = NumberedGuid(guid);
        _miniGames->HandleMessage(click.Cast<Messaging::Message>());
    }
    void Press(int number) { Click(kButtons + number); }
    // The names with the prefix whose last visibility message switched them on.
    Strings Lit(const std::string& prefix) {
        // Each line starts with the entity's name and ends in " on" or " off". Later lines
        // overwrite earlier ones, and _lit outlives the call, so a light that got no new message
        // keeps its last state. A name without any message yet counts as off.
        for (const std::string& line : TakeSent()) {
            const std::string name = line.substr(0, line.find(' '));
            _lit[name] = line.size() > 3 && line.compare(line.size() - 3, 3, " on") == 0;
        }
        Strings lit;
        for (const auto& [name, on] : _lit) {
            if (on && name.compare(0, prefix.size(), prefix) == 0) {
                lit.push_back(name);
            }
        }
        return lit;
    }
    // Sorted and without duplicates, because Lit() returns its names in the order of a map's keys:
    // Actives({7, 2}) is "active_2", "active_7".
    static Strings Actives(std::initializer_list<int> numbers) {
        Strings names;
        for (int n : numbers) {
            names.push_back("active_" + std::to_string(n));
        }
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return names;
    }
    // A copy, so a test can go on pressing and comparing the old numbers after the game has drawn
    // new ones.
    static std::vector<int> Numbers(const Ptr<Sequence>& game) {
        return std::vector<int>(game->GetSequence().begin(), game->GetSequence().end());
    }
    // Counts from the start of the test, not from the last call; WatchShow therefore compares two
    // counts.
    size_t Sounds(const char* name) const {
        return static_cast<size_t>(std::count(_sounds->effects.begin(), _sounds->effects.end(), std::string(name)));
    }
    // Plays the running show to its end, checking that each number is lit
    // alone for one second. A first number that is also the button pressed
    // last goes out with that press's flash.
    void WatchShow(const Ptr<Sequence>& game, int pressedLast) {
        // Four frames of 0.25 s make the one second per number. The light is checked after the
        // second frame, at 0.5 s, when a 0.2 s flash from an earlier press is over; the third, at
        // 0.75 s, is still within the show even for the last number. Passing 0 as pressedLast
        // means no press came before, as no number is 0.
        const std::vector<int> numbers = Numbers(game);
        const size_t sounds = Sounds(Sequence::kActivatedSound);
        for (size_t i = 0; i < numbers.size(); i++) {
            SCOPED_TRACE("number " + std::to_string(i));
            Frame();
            Frame();
            const bool putOut = i == 0 && numbers[0] == pressedLast;
            EXPECT_EQ(Lit("active_"), putOut ? Strings() : Actives({numbers[i]}));
            Frame();
            EXPECT_TRUE(game->IsShowing());
            Frame();
        }
        EXPECT_FALSE(game->IsShowing());
        EXPECT_EQ(Lit("active_"), Strings());
        // A show of four numbers adds three sounds to the count taken at its beginning.
        EXPECT_EQ(Sounds(Sequence::kActivatedSound) - sounds, numbers.size() - 1) << "none for the first number";
    }

    Ptr<GameTimeSource> _time = GameTimeSource::Create();
    uint32_t _frameId = 0;
    std::map<std::string, bool> _lit;
};

TEST_F(SequenceTest, IsRegisteredAndDrawsNumbersOneToSevenOnly) {
    TestSupport::ExpectRegistered({"Sequence", "SEQU", "MiniGame"});
    // Each number covers 4681 draws, a seventh of 32767: 4680 is the last to give 1, and 4681 the
    // first to give 2. 32766 still falls in the seventh span, while 32767 / 4681 is 7, which plus
    // one would be 8, so it is held at 7.
    struct Case {
        int32_t draw;
        int32_t number;
    };
    // The last draw would name an eighth light, which no level has.
    for (const Case& c : {Case{0, 1}, Case{4680, 1}, Case{4681, 2}, Case{32766, 7}, Case{32767, 7}}) {
        EXPECT_EQ(Sequence::NumberOf(c.draw), c.number) << c.draw;
    }
    const Ptr<Sequence> game = Start();
    // "buttonX" is counted among the buttons although it carries no number.
    EXPECT_EQ(game->GetButtons().Size(), 8);
    EXPECT_EQ(game->GetActives().Size(), 7);
    EXPECT_EQ(game->GetLights().Size(), 7);
    EXPECT_EQ(game->GetState(), MiniGame::Running);
}

TEST_F(SequenceTest, FourRightSequencesOfOneToFourNumbersLightTheProgressFromBothEndsAndWin) {
    const Ptr<Sequence> game = Start();
    // Row n - 1 holds what is lit after n right sequences: 2n lights, n from each end, with
    // light_4 left dark. There is no fourth row, since the fourth sequence wins and puts the
    // lights out.
    const Strings progress[] = {{"light_1", "light_7"},
                                {"light_1", "light_2", "light_6", "light_7"},
                                {"light_1", "light_2", "light_3", "light_5", "light_6", "light_7"}};
    int pressedLast = 0;
    for (int length = 1; length <= 4; length++) {
        SCOPED_TRACE("length " + std::to_string(length));
        ASSERT_EQ(game->GetLength(), length);
        const std::vector<int> numbers = Numbers(game);
        ASSERT_EQ(numbers.size(), static_cast<size_t>(length));
        if (length == 2) {
            // A click during the show is not judged and lights nothing.
            Press(numbers[0] == 1 ? 2 : 1);
            EXPECT_EQ(Numbers(game), numbers);
            EXPECT_EQ(game->GetWrongStep(), 0);
        }
        WatchShow(game, pressedLast);
        // Neither a light nor a button without "_" counts as a press.
        Click(kLights + 1);
        Click(kButtons + 8);
        EXPECT_EQ(Numbers(game), numbers);
        EXPECT_EQ(game->GetWrongStep(), 0);
        for (size_t i = 0; i < numbers.size(); i++) {
            Press(numbers[i]);
            pressedLast = numbers[i];
            // The last press is left out here: it starts the next show, which lights its own first
            // number at once, or it wins the game.
            if (i + 1 < numbers.size()) {
                EXPECT_EQ(Lit("active_"), Actives({numbers[i]})) << "the pressed light flashes";
                // One frame of 0.25 s is enough to outlast the flash.
                Frame();
                EXPECT_EQ(Lit("active_"), Strings()) << "for 0.2 s";
            }
        }
        // The sound belongs to a finished sequence, not to a single press, so its count equals the
        // number of sequences done.
        EXPECT_EQ(Sounds(Sequence::kCorrectSound), static_cast<size_t>(length));
        if (length < 4) {
            EXPECT_EQ(Lit("light_"), progress[length - 1]);
            EXPECT_TRUE(game->IsShowing()) << "the next sequence starts at once";
        }
    }
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    EXPECT_EQ(Finished(), 1u);
    EXPECT_EQ(Lit("light_"), Strings()) << "the win puts every light out";
    EXPECT_EQ(Lit("active_"), Strings());
    // The won game is saved as completed by the manager's next save.
    _miniGames->OnSave();
    EXPECT_EQ(StoredStatus(), "completed");
}

TEST_F(SequenceTest, AWrongButtonBlinksTheWarningLightsForAtLeastOnePointNineSecondsThenShowsAFreshSequence) {
    const Ptr<Sequence> game = Start();
    WatchShow(game, 0);
    const int right = Numbers(game)[0];
    // The first sequence has one number, so any other button is wrong.
    const int wrong = right == 1 ? 2 : 1;
    Press(wrong);
    EXPECT_EQ(Lit("wrong_").size(), 7u);
    EXPECT_EQ(Sounds(Sequence::kWrongSound), 1u);
    // A second wrong button within the blink starts it over.
    Frames(0.75);
    EXPECT_EQ(Lit("wrong_"), Strings()) << "off after 0.6 s";
    Press(wrong);
    EXPECT_EQ(Lit("wrong_").size(), 7u);
    EXPECT_EQ(Sounds(Sequence::kWrongSound), 2u);

    // From the second click: on 0.6 s, off 0.2 s, on 0.6 s, off 0.5 s.
    const double step = 1.0 / 64.0;
    double t = 0.0;
    std::vector<std::pair<double, bool>> changes;
    bool on = true;
    // The limit of five seconds ends the loop if the show does not begin.
    while (!game->IsShowing() && t < 5.0) {
        _time->UpdateTime(step, ++_frameId);
        _miniGames->OnFrame();
        t += step;
        const bool nowOn = !Lit("wrong_").empty();
        // Only changes are noted: off, on, off. The end of the last dark phase changes no light,
        // so t, taken when the show begins, measures it.
        if (nowOn != on) {
            changes.emplace_back(t, nowOn);
            on = nowOn;
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_GE(changes[0].first, 0.6);
    EXPECT_LT(changes[0].first, 0.6 + step);
    EXPECT_GE(changes[1].first - changes[0].first, 0.2);
    EXPECT_GE(changes[2].first - changes[1].first, 0.6);
    EXPECT_GE(t, 1.9);
    EXPECT_LT(t, 1.9 + 4 * step);
    EXPECT_EQ(game->GetLength(), 1) << "the same length again";
    EXPECT_EQ(game->GetSequence().Size(), 1);
    EXPECT_EQ(game->GetWrongStep(), 0);
}

TEST_F(SequenceTest, ASaveSwitchesAllOffAndTheNextEntryShowsAFreshSequenceWithTheProgressSoFar) {
    const Ptr<Sequence> game = Start();
    WatchShow(game, 0);
    Press(Numbers(game)[0]);
    ASSERT_EQ(game->GetLength(), 2);
    _miniGames->OnSave();
    EXPECT_EQ(StoredStatus(), "running");
    EXPECT_EQ(Lit("light_"), Strings());
    EXPECT_EQ(Lit("active_"), Strings());
    EXPECT_FALSE(game->IsShowing());

    // The save came with a sequence of two numbers still due. Loading alone resumes the game, with
    // no StartMiniGame, and the first number is lit before any frame has run.
    _miniGames->OnLoad();
    EXPECT_TRUE(game->IsShowing());
    EXPECT_EQ(game->GetSequence().Size(), 2);
    EXPECT_EQ(Lit("light_"), (Strings{"light_1", "light_7"}));
    EXPECT_EQ(Lit("active_"), Actives({Numbers(game)[0]}));
}

TEST_F(SequenceTest, SkipWinsAtOnceAndPutsEveryLightOut) {
    const Ptr<Sequence> game = Start();
    WatchShow(game, 0);
    Press(Numbers(game)[0]);
    // Makes sure that some progress lights are on, or finding them off after the skip would prove
    // nothing.
    ASSERT_FALSE(Lit("light_").empty());
    _miniGames->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::SkipClicked::Create()));
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    EXPECT_EQ(Finished(), 1u);
    EXPECT_EQ(Lit("light_"), Strings());
    EXPECT_EQ(Lit("active_"), Strings());
    _miniGames->OnSave();
    EXPECT_EQ(StoredStatus(), "completed");
}

// The console's handlers as the program attaches them: the terminal's, noting
// what it prints (its debug output stays off unless a developer asks), and
// the log file's, noting what it prints and what it takes as debug output.
class PrintedTo : public IO::ConsoleHandler {
public:
    void Print(const Util::String& text) override { printed += text.AsCharPtr(); }
    std::string printed;
};
// Open and Close are empty so that the test runs without a log file. Print and DebugOut go into
// the same string, so the test finds the text whichever of the two it came by.
class LoggedTo : public IO::LogFileConsoleHandler {
public:
    void Open() override {}
    void Close() override {}
    void Print(const Util::String& text) override { printed += text.AsCharPtr(); }
    void DebugOut(const Util::String& text) override { printed += text.AsCharPtr(); }
    std::string printed;
};

TEST_F(SequenceTest, TheDrawnSequenceGoesToTheLogFileAndNotToTheTerminal) {
    // The test creates the console itself, so none may be left over from elsewhere.
    ASSERT_FALSE(IO::Console::HasInstance());
    Ptr<IO::Console> console = IO::Console::Create();
    Ptr<PrintedTo> terminal(new PrintedTo());
    Ptr<LoggedTo> log(new LoggedTo());
    console->AttachHandler(terminal.Cast<IO::ConsoleHandler>());
    console->AttachHandler(log.Cast<IO::ConsoleHandler>());
    // The handlers are attached first because the sequence is drawn, and written out, during the
    // start.
    const Ptr<Sequence> game = Start();
    // For a first number of 3 this is "new sequence is: 3 ". The terminal is searched for the
    // words alone, so no number at all may show up there.
    const std::string answer = "new sequence is: " + std::to_string(Numbers(game)[0]) + " ";
    EXPECT_NE(log->printed.find(answer), std::string::npos) << log->printed;
    EXPECT_EQ(terminal->printed.find("new sequence"), std::string::npos) << terminal->printed;
    console->Close();
}

} // namespace
