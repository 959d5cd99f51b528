#pragma once

#include "render/StreamResourceLoader.h"

namespace IO {
class Stream;
}

namespace W2D {

class W2DModel;

// Reads a ".wmdl" file into the W2D::W2DModel it is attached to, at once on
// the calling thread or through the IO thread when the model's asynchronous
// flag is set. A damaged file (wrong magic or version, an unknown tag, a
// record cut short) and a file that cannot be opened are fatal errors naming
// the file.
class W2DModelLoader : public Resources::StreamResourceLoader {
    CORVANE_DECLARE_CLASS(W2D::W2DModelLoader);

public:
    W2DModelLoader();

    // True when the data holds the model of that name, loose or in an
    // archive. A name read from a player's files may be older than the data:
    // its caller asks first, where the loader would end the program.
    static bool HasModelFile(const Util::String& modelName);

    // A model whose name would leave the model folder fails to load.
    bool OnLoadRequested() override;
    bool SetupResourceFromStream(const Ptr<IO::Stream>& stream) override;
    // Reads the file from a closed stream at its start into the model.
    bool SetupModelFromStream(const Ptr<IO::Stream>& stream);

protected:
    ~W2DModelLoader() override;
};

} // namespace W2D

CORVANE_REGISTER_CLASS(W2D::W2DModelLoader);
