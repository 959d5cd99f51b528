#pragma once

#include "foundation/core/RefCounted.h"

#include <cstdint>

namespace CoreGraphics {

// A shader with its own variable values, applied around a render pass. Until
// effects are loaded it applies nothing.
class ShaderInstance : public Core::RefCounted {
public:
    ShaderInstance() = default;

    // The number of passes of the effect's technique.
    virtual uint32_t Begin() { return 1; }
    virtual void BeginPass(uint32_t pass) {}
    virtual void Commit() {}
    virtual void EndPass() {}
    virtual void End() {}

protected:
    ~ShaderInstance() override = default;
};

} // namespace CoreGraphics
