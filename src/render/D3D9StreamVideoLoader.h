#pragma once

#include "render/StreamResourceLoader.h"

namespace Direct3D9 {

// Makes a video texture from its size file (width and height lines): a
// managed A8R8G8B8 texture with a full mip chain, each side rounded up to a
// power of two up to 2048. Sizes the device cannot make fail the load. The
// size file comes with every shipped video: one that cannot be read, or holds
// no size, is a fatal error naming it.
class D3D9StreamVideoLoader : public Resources::StreamResourceLoader {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9StreamVideoLoader);

public:
    D3D9StreamVideoLoader();

    bool OnPending() override;
    bool SetupResourceFromStream(const Ptr<IO::Stream>& stream) override;

    int GetTextureWidth() const { return _textureWidth; }
    int GetTextureHeight() const { return _textureHeight; }
    // The first power of two up to 2048 that is at least size; larger sizes stay.
    static int RoundTextureSize(int size);

protected:
    ~D3D9StreamVideoLoader() override;

private:
    // Fatal: the size file cannot be opened, or opened holds no size.
    [[noreturn]] static void RefuseSizeFile(const Util::String& fileName, bool opened);

    int _textureWidth = 0;
    int _textureHeight = 0;
};

} // namespace Direct3D9

CORVANE_REGISTER_CLASS(Direct3D9::D3D9StreamVideoLoader);
