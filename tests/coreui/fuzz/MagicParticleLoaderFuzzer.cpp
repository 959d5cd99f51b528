// libFuzzer harness: particle files through the loader, then one update and
// one draw of what loaded. The input follows a valid header, so the fuzzer
// spends its time on the blocks. A fatal report (an unknown tag) ends the
// program by design; here it becomes an exception on the input's own thread,
// since a thread reports one error only.
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "coreui/MagicParticle.h"
#include "coreui/MagicParticleLoader.h"
#include "foundation/core/Debug.h"
#include "io/MemoryStream.h"

namespace {

struct MagicParticleFuzzFatal {};

void MagicParticleFuzzThrowOnError(Core::ReportKind kind, const char*, va_list) {
    if (kind == Core::ReportKind::Error) {
        throw MagicParticleFuzzFatal();
    }
}

void MagicParticleFuzzRun(const std::vector<uint8_t>& bytes) {
    Core::SetReportSink(&MagicParticleFuzzThrowOnError);
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    stream->SetURI(IO::URI("file:///fuzz.mpt"));
    stream->SetAccessMode(IO::Stream::WriteAccess);
    stream->Open();
    stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream->Close();
    Ptr<MagicParticle> particle = MagicParticle::Create();
    Ptr<Magic::MagicParticleLoader> loader = Magic::MagicParticleLoader::Create();
    particle->SetLoader(loader.Cast<Resources::ResourceLoader>());
    try {
        if (loader->SetupFromStream(stream.Cast<IO::Stream>()) && particle->GetEmitter() != 0) {
            particle->Update(0, 0.05);
            Util::Array<CoreUI::RenderBatch> batches;
            std::vector<float> vertices(600 * 9);
            particle->Draw(batches, 0, nullptr, vertices.data(), 0.0f, 600, Math::matrix44());
        }
    } catch (const MagicParticleFuzzFatal&) {
    }
    Core::SetReportSink(nullptr);
    particle->SetLoader(nullptr);
    particle->Unload();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const uint8_t kHeader[8] = {'L', 'T', 'P', 'M', 1, 0, 0, 0};
    std::vector<uint8_t> bytes(kHeader, kHeader + 8);
    bytes.insert(bytes.end(), data, data + size);
    std::thread(MagicParticleFuzzRun, std::cref(bytes)).join();
    return 0;
}
