#pragma once

#include "render/D3D9ShaderServer.h"

namespace CoreGraphics {

// The shader server the rest of the system uses; the graphics handler makes it.
class ShaderServer : public Direct3D9::D3D9ShaderServer {
    CORVANE_DECLARE_CLASS(CoreGraphics::ShaderServer);
    CORVANE_DECLARE_SINGLETON(ShaderServer)

public:
    ShaderServer();

protected:
    ~ShaderServer() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::ShaderServer);
