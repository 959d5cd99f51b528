/*
 * Ties the singleton of the concrete shader server to its constructor and destructor; all other
 * behaviour is inherited.
 */
#include "render/ShaderServer.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::ShaderServer, "SHSV", Direct3D9::D3D9ShaderServer);

ShaderServer::ShaderServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

ShaderServer::~ShaderServer() {
    CORVANE_DESTRUCT_SINGLETON;
}

} // namespace CoreGraphics
