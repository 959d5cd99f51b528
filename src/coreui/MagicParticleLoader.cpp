#include "coreui/MagicParticleLoader.h"

#include "coreui/MagicParticle.h"
#include "foundation/core/Debug.h"
#include "io/BinaryReader.h"
#include "io/Stream.h"

namespace Magic {

CORVANE_IMPLEMENT_CLASS(Magic::MagicParticleLoader, "MPLR", Resources::StreamResourceLoader);

MagicParticleLoader::MagicParticleLoader() = default;

MagicParticleLoader::~MagicParticleLoader() = default;

bool MagicParticleLoader::SetupResourceFromStream(const Ptr<IO::Stream>& stream) {
    return SetupFromStream(stream);
}

bool MagicParticleLoader::SetupFromStream(const Ptr<IO::Stream>& stream) {
    MagicParticle* particle = static_cast<MagicParticle*>(GetResource().Get());
    CORVANE_ASSERT_MSG(particle != nullptr && particle->IsA(MagicParticle::RTTI),
                       "the particle loader serves a MagicParticle");
    if (!stream.IsValid()) {
        return true;
    }
    Ptr<IO::BinaryReader> reader = IO::BinaryReader::Create();
    reader->SetStream(stream);
    if (!reader->Open()) {
        return true;
    }
    const Util::String uri = stream->GetURI().AsString();
    if (reader->ReadUInt() != kMagic) {
        Core::Error("MagicParticleLoader: '%s' is not a mpt binary file!", uri.AsCharPtr());
    }
    if (reader->ReadUInt() != kVersion) {
        Core::Error("MagicParticleLoader: '%s' has wrong version!", uri.AsCharPtr());
    }
    bool ok = true;
    while (ok && !reader->Eof()) {
        const uint32_t tag = reader->ReadUInt();
        if (reader->Failed()) {
            ok = false;
        } else if (tag == MagicParticle::kTagEnd) {
            break;
        } else if (tag == MagicParticle::kTagStart) {
            reader->ReadUInt();
            reader->ReadString();
            ok = !reader->Failed();
        } else {
            ok = particle->ParseDataTag(tag, *reader);
        }
    }
    reader->Close();
    // A table read after the emitter data must still cover it.
    ok = ok && particle->TableCoversEmitter();
    if (ok) {
        particle->CollectTextureFrames();
    } else {
        // Nothing of a broken file stays behind: its textures and emitter go.
        particle->Unload();
    }
    return ok;
}

} // namespace Magic
