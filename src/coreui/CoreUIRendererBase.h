#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"

#include <cstdint>

// The UI draw list. It has no particle elements yet, so every particle image
// change reports that its element is missing.
class CoreUIRendererBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(CoreUIRendererBase);
    CORVANE_DECLARE_SINGLETON(CoreUIRendererBase)

public:
    CoreUIRendererBase();

    virtual void Open() { _isOpen = true; }
    virtual void Close() { _isOpen = false; }
    virtual bool IsOpen() const { return _isOpen; }
    // The third value carries a pixel pointer and is pointer-sized.
    void ChangeParticleImage(uint32_t elementId, int32_t value1, int32_t value2, intptr_t value3, int32_t value4);

protected:
    ~CoreUIRendererBase() override;

private:
    bool _isOpen = false;
};

CORVANE_REGISTER_CLASS(CoreUIRendererBase);
