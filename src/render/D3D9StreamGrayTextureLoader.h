#pragma once

#include "render/D3D9StreamTextureLoader.h"

namespace Direct3D9 {

// The texture loader that also makes gray copies: an id with "_grayscale"
// reads the ".jpg" of the text before it (and that file's alpha PNG) and is
// turned gray over the whole of level 0 once loaded, keeping its alpha.
class D3D9StreamGrayTextureLoader : public D3D9StreamTextureLoader {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9StreamGrayTextureLoader);

public:
    D3D9StreamGrayTextureLoader();

    bool OnLoadRequested() override;
    bool OnPending() override;
    bool SetupResourceFromStream(const Ptr<IO::Stream>& stream) override;

    void ConvertToGrayScale();
    bool IsGrayScale() const { return _grayScale; }

protected:
    ~D3D9StreamGrayTextureLoader() override;

private:
    Util::String _fileName;
    bool _grayScale = false;
};

} // namespace Direct3D9

CORVANE_REGISTER_CLASS(Direct3D9::D3D9StreamGrayTextureLoader);
