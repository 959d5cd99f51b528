#include "foundation/core/SysFunc.h"

#include "foundation/core/ExitHandler.h"
#include "foundation/core/Factory.h"
#include "foundation/memory/Memory.h"
#include "foundation/util/Blob.h"
#include "foundation/util/GlobalStringAtomTable.h"
#include "foundation/util/LocalStringAtomTable.h"
#include "platform/CrashReport.h"
#include "platform/Dialog.h"
#include "platform/Program.h"

#include <atomic>
#include <cstdlib>

namespace Core {

namespace {

// constinit: setup may run from the first allocation of any library, before
// any of our own static initialisers.
constinit std::atomic<bool> isSetUp{false};
constinit std::atomic<bool> isInFatalError{false};
constinit thread_local bool isInFatalErrorOnThisThread = false;
constinit thread_local bool isConditionErrorOnThisThread = false;
constinit thread_local const char* myThreadName = nullptr;
constinit Util::GlobalStringAtomTable* globalStringAtomTable = nullptr;
constinit Util::LocalStringAtomTable* mainThreadStringAtomTable = nullptr;

} // namespace

void SysFunc::Setup() {
    if (isSetUp.load(std::memory_order_acquire)) {
        return;
    }
    // Set first: the steps below allocate, and every allocation calls back here.
    isSetUp.store(true, std::memory_order_release);
    SetMyThreadName("MainThread");
    Memory::SetupHeaps();
    SetupBlobDataHeap();
    StartNetwork();
    Platform::CrashReport::Install();
    Platform::Program::FailWritesBeyondFileSizeLimit();
    SetupStringAtomTables();
    // Registered this early, the final step runs after the destructors of every
    // static object constructed later, the class objects among them.
    std::atexit(FinalExitStep);
}

bool SysFunc::IsSetUp() {
    return isSetUp.load(std::memory_order_acquire);
}

void SysFunc::Exit(int exitCode) {
    DestroyStringAtomTables();
    ExitHandler::CallAll();
    // Runs the static destructors and, last, FinalExitStep.
    std::exit(exitCode);
}

void SysFunc::FinalExitStep() {
    DestroyBlobDataHeap();
    Factory::Destroy();
    DestroyAttributeRegistries();
}

void SysFunc::Error(const char* text) {
    if (isInFatalErrorOnThisThread) {
        // The fatal path itself failed: end without another word.
        Platform::Program::Terminate(3);
    }
    isInFatalErrorOnThisThread = true;
    if (isInFatalError.exchange(true)) {
        // Another thread is already ending the process; let it finish its report.
        for (;;) {
            Platform::Program::SleepMilliseconds(1000);
        }
    }
    Platform::Dialog::ShowError(kErrorTitle, text);
    if (!isConditionErrorOnThisThread) {
        Platform::CrashReport::WriteForFatalError(text);
    }
    Platform::Program::Terminate(3);
}

SysFunc::ConditionMark::ConditionMark() {
    isConditionErrorOnThisThread = true;
}

SysFunc::ConditionMark::~ConditionMark() {
    isConditionErrorOnThisThread = false;
}

void SysFunc::MessageBox(const char* text) {
    Platform::Dialog::MinimiseWindow(kMainWindowClass);
    Platform::Dialog::ShowMessage(kMessageTitle, text);
}

void SysFunc::DebugOut(const char* text) {
    Platform::Program::DebugOutput(text);
}

void SysFunc::Sleep(double seconds) {
    Platform::Program::SleepMilliseconds(SleepMilliseconds(seconds));
}

unsigned SysFunc::SleepMilliseconds(double seconds) {
    const double milliseconds = seconds * 1000.0;
    // Also catches NaN, and keeps the conversion defined.
    if (!(milliseconds > 0.0)) {
        return 0;
    }
    if (milliseconds >= 4294967295.0) {
        return 4294967295u;
    }
    return static_cast<unsigned>(milliseconds);
}

const char* SysFunc::GetMyThreadName() {
    return myThreadName;
}

void SysFunc::SetMyThreadName(const char* name) {
    myThreadName = name;
}

void SysFunc::SetupBlobDataHeap() {
    Util::Blob::SetupDataHeap();
}

void SysFunc::StartNetwork() {
    // POSIX sockets need no library start; the socket layer, when it comes,
    // starts whatever it needs here.
}

void SysFunc::SetupStringAtomTables() {
    globalStringAtomTable = new Util::GlobalStringAtomTable();
    mainThreadStringAtomTable = new Util::LocalStringAtomTable();
}

void SysFunc::DestroyStringAtomTables() {
    delete globalStringAtomTable;
    globalStringAtomTable = nullptr;
    delete mainThreadStringAtomTable;
    mainThreadStringAtomTable = nullptr;
}

void SysFunc::DestroyBlobDataHeap() {
    Util::Blob::DestroyDataHeap();
}

namespace {
void (*attributeRegistryTeardown)() = nullptr;
}

void SysFunc::SetAttributeRegistryTeardown(void (*teardown)()) {
    attributeRegistryTeardown = teardown;
}

void SysFunc::DestroyAttributeRegistries() {
    if (attributeRegistryTeardown) {
        attributeRegistryTeardown();
    }
}

} // namespace Core
