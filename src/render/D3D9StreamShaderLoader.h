#pragma once

#include "render/StreamResourceLoader.h"

namespace Direct3D9 {

// Makes a shader's effect from the file its resource id names, in the
// shader server's effect pool. Always synchronous.
class D3D9StreamShaderLoader : public Resources::StreamResourceLoader {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9StreamShaderLoader);

public:
    D3D9StreamShaderLoader();

    bool CanLoadAsync() const override;
    // False when the file does not open; a file that is not an effect is fatal.
    bool SetupResourceFromStream(const Ptr<IO::Stream>& stream) override;

protected:
    ~D3D9StreamShaderLoader() override;
};

} // namespace Direct3D9
