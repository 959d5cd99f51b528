#pragma once

#include "render/D3D9StreamShaderLoader.h"

namespace CoreGraphics {

// The stream shader loader the rest of the system uses.
class StreamShaderLoader : public Direct3D9::D3D9StreamShaderLoader {
    CORVANE_DECLARE_CLASS(CoreGraphics::StreamShaderLoader);

public:
    StreamShaderLoader();

protected:
    ~StreamShaderLoader() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::StreamShaderLoader);
