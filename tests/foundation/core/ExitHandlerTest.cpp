#include "foundation/core/ExitHandler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string calls;

class RecordingExitHandler : public Core::ExitHandler {
public:
    explicit RecordingExitHandler(char name) : _name(name) {}
    void OnExit() override { calls += _name; }

private:
    char _name;
};

TEST(ExitHandlerTest, NewestHandlerIsCalledFirst) {
    // Handlers stay linked for the life of the process, as at static initialisation.
    static RecordingExitHandler a('A');
    static RecordingExitHandler b('B');
    ASSERT_EQ(Core::ExitHandler::GetFirst(), &b);
    ASSERT_EQ(b.GetNext(), &a);
    // Only walk our own two: other handlers in the list belong to the process.
    calls.clear();
    for (Core::ExitHandler* handler = Core::ExitHandler::GetFirst(); handler != a.GetNext();
         handler = handler->GetNext()) {
        handler->OnExit();
    }
    EXPECT_EQ(calls, "BA");
}

} // namespace
