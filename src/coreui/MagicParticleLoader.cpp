#include "coreui/MagicParticleLoader.h"

#include "coreui/MagicParticle.h"
#include "foundation/core/Debug.h"
#include "io/BinaryReader.h"
#include "io/MissingFile.h"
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
    Ptr<IO::BinaryReader> reader = IO::BinaryReader::Create();
    if (stream.IsValid()) {
        reader->SetStream(stream);
    }
    if (!stream.IsValid() || !reader->Open()) {
        // Only the shipped data names an effect: one whose file is not there
        // is a broken install, not an effect to leave out.
        const Util::String& fileName = particle->GetResourceId();
        const IO::URI uri(fileName);
        Core::Error("MagicParticleLoader: can't open particle file '%s' (%s: %s)!", fileName.AsCharPtr(),
                    IO::DescribeFilePlace(uri).AsCharPtr(), IO::DescribeUnopenedFile(uri).AsCharPtr());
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
