// libFuzzer harness of the model reader: every input either sets a model up
// or ends in a fatal report, which the sink turns into an exception here so
// that the run goes on. A thread reports one error only, so each input runs
// on a thread of its own. Crashes, hangs and sanitizer reports are findings.

#include "foundation/core/Debug.h"
#include "io/IoServer.h"
#include "io/MemoryStream.h"
#include "w2d/W2DModel.h"
#include "w2d/W2DModelLoader.h"

#include <cstddef>
#include <cstdint>
#include <thread>

namespace {

struct W2DModelFuzzFatal {};

void W2DModelFuzzThrowOnError(Core::ReportKind kind, const char*, va_list) {
    if (kind == Core::ReportKind::Error) {
        throw W2DModelFuzzFatal{};
    }
}

void W2DModelFuzzRun(const uint8_t* data, size_t size) {
    Core::SetReportSink(&W2DModelFuzzThrowOnError);
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    stream->SetURI(IO::URI("wmdl:fuzz.wmdl"));
    stream->SetAccessMode(IO::Stream::WriteAccess);
    stream->Open();
    stream->Write(data, static_cast<int32_t>(size));
    stream->Close();
    Ptr<W2D::W2DModel> model = W2D::W2DModel::Create();
    Ptr<W2D::W2DModelLoader> loader = W2D::W2DModelLoader::Create();
    model->SetLoader(loader.Cast<Resources::ResourceLoader>());
    try {
        loader->SetupModelFromStream(stream.Cast<IO::Stream>());
    } catch (const W2DModelFuzzFatal&) {
    }
    model->SetLoader(nullptr);
    Core::SetReportSink(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Ptr<IO::IoServer> io = IO::IoServer::Create();
    std::thread(W2DModelFuzzRun, data, size).join();
    return 0;
}
