#pragma once

#include "foundation/core/Ptr.h"
#include "render/ManagedTexture.h"
#include "ui/UIElementRenderData.h"

// One entry of the UI draw list: the texture its record names (null for an
// empty name) and a copy of the record.
struct UIElementDrawRecord {
    Ptr<Resources::ManagedTexture> texture;
    UIElementRenderData renderData;
};
