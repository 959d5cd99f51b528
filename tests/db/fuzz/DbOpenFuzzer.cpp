#include "DbFuzzExercise.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <pthread.h>

#include "attr/AttributeDefinition.h"
#include "db/Sqlite3Factory.h"
#include "foundation/core/Debug.h"
#include "io/IoServer.h"
#include "platform/SystemFolders.h"
#include "support/FileContents.h"

// Each input is a database file. A fatal error is an expected end for bad
// input: the report sink turns it into an exception, so the run goes on.
// Each input runs on a thread of its own, with its own IO server and
// factory, because the error path marks its thread as reporting for good.

namespace {

struct Fatal {};

void ThrowOnError(Core::ReportKind kind, const char*, va_list) {
    if (kind == Core::ReportKind::Error) {
        throw Fatal();
    }
}

struct Environment {
    std::string path;
    // Keeps the shared assign and scheme registries between inputs.
    Ptr<IO::IoServer> ioServer;

    Environment() {
        const char* folder = std::getenv("CORVANE_FUZZ_DIR");
        const std::string dir = folder != nullptr ? folder : Platform::SystemFolders::TempFolder();
        path = dir + "/fuzz-db-" + std::to_string(std::rand()) + ".db4";
        ioServer = IO::IoServer::Create();
        Core::SetReportSink(ThrowOnError);
        // The seed for a first corpus.
        if (const char* seedOut = std::getenv("CORVANE_FUZZ_WRITE_SEED")) {
            TestSupport::WriteFile(seedOut, DbFuzz::MakeSeed(path + ".seed"));
        }
    }
};

void RunOne(const std::string& path, const std::uint8_t* data, std::size_t size) {
    Ptr<IO::IoServer> ioServer = IO::IoServer::Create();
    Ptr<DbTest::TestFactory> factory = new DbTest::TestFactory();
    // A second fatal error on this thread would end the process: only the first reaches the sink.
    Ptr<Db::Sqlite3Database> db;
    try {
        DbFuzz::OpenAndReadAll(path, std::string(reinterpret_cast<const char*>(data), size), db);
    } catch (const Fatal&) {
        // The commands are gone with the stack; what the database holds is closed here.
        if (db.IsValid() && db->GetHandle() != nullptr) {
            sqlite3* handle = db->GetHandle();
            try {
                db->Close();
            } catch (const Fatal&) {
                sqlite3_close_v2(handle);
            }
        }
    }
    db = nullptr;
    Attr::AttributeDefinition::DestroyDynamicAttributes();
}

} // namespace

namespace {

struct Input {
    const std::string* path;
    const std::uint8_t* data;
    std::size_t size;
};

void* DbOpenFuzzerRunInput(void* argument) {
    const Input* input = static_cast<const Input*>(argument);
    RunOne(*input->path, input->data, input->size);
    return nullptr;
}

// A thread with a default stack costs most of a run under the address
// sanitizer, which clears the shadow of the whole stack at each start: the
// worker gets a stack of the size the readers need.
constexpr std::size_t kWorkerStackBytes = 1024 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Environment* environment = new Environment();
    Input input{&environment->path, data, size};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kWorkerStackBytes);
    pthread_t worker;
    if (pthread_create(&worker, &attributes, DbOpenFuzzerRunInput, &input) != 0) {
        std::abort();
    }
    pthread_attr_destroy(&attributes);
    pthread_join(worker, nullptr);
    return 0;
}
