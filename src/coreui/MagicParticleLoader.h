#pragma once

#include "render/StreamResourceLoader.h"

namespace Magic {

// Reads a particle file (".mpt") into its MagicParticle: at once, or through
// the IO thread into memory and set up on the main thread once the read is
// handled. The file: "LTPM", version 1, then tagged blocks up to "TPM<" or
// the end of the stream.
class MagicParticleLoader : public Resources::StreamResourceLoader {
    CORVANE_DECLARE_CLASS(Magic::MagicParticleLoader);

public:
    static constexpr uint32_t kMagic = 0x4D50544C;  // "LTPM"
    static constexpr uint32_t kVersion = 1;

    MagicParticleLoader();

    // A wrong magic or version is fatal. False when a block breaks the file
    // (short read, counts beyond the engine's caps, tables that do not cover
    // the emitter). A stream that cannot be opened is fatal, naming the file
    // and why.
    bool SetupFromStream(const Ptr<IO::Stream>& stream);
    bool SetupResourceFromStream(const Ptr<IO::Stream>& stream) override;

protected:
    ~MagicParticleLoader() override;
};

} // namespace Magic

CORVANE_REGISTER_CLASS(Magic::MagicParticleLoader);
