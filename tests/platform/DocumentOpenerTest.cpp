/*
 * Checks which command DocumentOpener would run for a target and which targets it refuses.
 * RecordingRunner swaps in a function that stores the argument list and reports success, then
 * restores the previous runner when it goes out of scope. The last test calls SpawnDetached
 * directly with commands that can't start.
 */
#include "platform/DocumentOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::DocumentOpener;

// Records what would be run; the real opener never starts in tests.
class RecordingRunner {
public:
    RecordingRunner() {
        // The lambda captures this, so the recorder must stay in place while it is installed.
        _previous = DocumentOpener::SetRunner([this](const std::vector<std::string>& argv) {
            _runs.push_back(argv);
            return true;
        });
    }
    ~RecordingRunner() { DocumentOpener::SetRunner(_previous); }
    const std::vector<std::vector<std::string>>& Runs() const { return _runs; }

private:
    DocumentOpener::Runner _previous;
    std::vector<std::vector<std::string>> _runs;
};

TEST(DocumentOpenerTest, OpensTargetsAsOneArgumentOfXdgOpen) {
    RecordingRunner runner;
    EXPECT_TRUE(DocumentOpener::Open("https://example.com/a b?c=1&d=$(x)"));
    EXPECT_TRUE(DocumentOpener::Open("/home/player/manual.pdf"));
    ASSERT_EQ(runner.Runs().size(), 2u);
    // Spaces, & and $(x) arrive unchanged in one argument, with no shell splitting or expanding
    // them.
    EXPECT_EQ(runner.Runs()[0], (std::vector<std::string>{"xdg-open", "https://example.com/a b?c=1&d=$(x)"}));
    EXPECT_EQ(runner.Runs()[1], (std::vector<std::string>{"xdg-open", "/home/player/manual.pdf"}));
}

TEST(DocumentOpenerTest, RefusesTargetsTheOpenerWouldMisread) {
    RecordingRunner runner;
    EXPECT_FALSE(DocumentOpener::Open(""));
    EXPECT_FALSE(DocumentOpener::Open("--help"));
    EXPECT_TRUE(runner.Runs().empty());
}

TEST(DocumentOpenerTest, SpawnReportsAProgramThatCannotStart) {
    EXPECT_FALSE(DocumentOpener::SpawnDetached({}));
    EXPECT_FALSE(DocumentOpener::SpawnDetached({"/nonexistent/corvane-no-such-program"}));
}

} // namespace
