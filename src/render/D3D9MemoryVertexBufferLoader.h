#pragma once

#include "render/MemoryVertexBufferLoaderBase.h"

namespace Win360 {

// Creates the device buffer of the data size in bytes, with a layout of its
// own, and copies the initial data in when there is some.
class D3D9MemoryVertexBufferLoader : public Base::MemoryVertexBufferLoaderBase {
    CORVANE_DECLARE_CLASS(Win360::D3D9MemoryVertexBufferLoader);

public:
    D3D9MemoryVertexBufferLoader();

    // A buffer the device refuses is fatal, naming the result.
    bool OnLoadRequested() override;

protected:
    ~D3D9MemoryVertexBufferLoader() override;
};

} // namespace Win360
