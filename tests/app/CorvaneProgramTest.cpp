// The program itself, started in child processes: the entry point, the
// single-instance lock and the exit codes.
#include <gtest/gtest.h>

#include "platform/NamedLock.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

// Each test gets a runtime folder of its own: tests run in parallel, and the
// program's lock lives there.
class CorvaneProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::string(std::getenv("TMPDIR")) + "/runtime-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _runtime = pattern;
        setenv("XDG_RUNTIME_DIR", _runtime.c_str(), 1);
        // The program opens its window, which needs the demo data's shaders.
        setenv("CORVANE_HOME", CORVANE_BUILD_DIR "/datatree", 1);
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("CORVANE_HOME");
        std::remove((_runtime + "/Corvane_Brisklow.lock").c_str());
        std::remove(_runtime.c_str());
    }

private:
    std::string _runtime;
};

struct ProgramRun {
    int exitCode;
    std::string output;
};

// Runs the program with the arguments, its output (stdout and stderr) captured.
ProgramRun RunProgram(const std::string& arguments) {
    const std::string command = std::string("'") + CORVANE_PROGRAM + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {-1, "popen failed"};
    }
    std::string output;
    char buffer[512];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        output.append(buffer, read);
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string WriteScript(const char* name, const char* text) {
    const std::string path = std::string(std::getenv("TMPDIR")) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

TEST_F(CorvaneProgramTest, HeadlessRunOpensRunsSixtyFramesAndEnds) {
    const ProgramRun run = RunProgram("-headless");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("GameApplication::Open(): Corvane 1.00"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("done after 60 frames"), std::string::npos) << run.output;
}

TEST_F(CorvaneProgramTest, SecondInstanceSaysSoAndEndsWithZero) {
    Platform::NamedLock first("Corvane_Brisklow");
    ASSERT_TRUE(first.Acquire());
    const ProgramRun run = RunProgram("-headless -appname Elsewhere");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("The game already running!"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("GameApplication::Open()"), std::string::npos) << run.output;
}

TEST_F(CorvaneProgramTest, ExitCodes) {
    const std::string failing = WriteScript("failing.play", "wait 2\nexpect console never printed\n");
    const std::string bad = WriteScript("bad.play", "wait 2\nfly away\n");
    struct Case { std::string arguments; int exitCode; const char* says; };
    const Case cases[] = {
        {"-headless -frames 3", 0, "done after 3 frames"},
        {"-headless -playthrough '" + failing + "'", 1, "failing.play:2: expected console 'never printed'"},
        {"-headless -playthrough '" + bad + "'", 2, "bad.play:2:"},
        {"-headless -frames none", 2, "-frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = RunProgram(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

} // namespace
