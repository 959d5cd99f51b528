#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/math/float2.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace Graphics {
class MagicChangeImage;
}
namespace W2D {
class W2DModel;
}

// Pixel-exact click shapes. After each level load every model that an entity
// of the level names as its click mask (or end mask) is cut out of the grey
// transparency PNG beside its texture: a byte per pixel, 255 where the texture
// is not fully transparent, else 0. The 2D input manager and the mini-games
// ask IsPointInMask; the hot spots hand a mask to their particles. Main thread
// only.
class MaskManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(MaskManager);
    CORVANE_DECLARE_SINGLETON(MaskManager)

public:
    // One mask. The pixel block is shared, so a change-image message or a
    // particle record that still points at it keeps it alive after the next
    // level load has dropped the mask.
    struct Mask {
        std::shared_ptr<const uint8_t> pixels;
        int32_t size = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    // Sides of a mask PNG beyond this give no mask.
    static constexpr uint32_t kMaxSide = 8192;

    MaskManager();

    void OnDeactivate() override;
    // The level-load hook: drops every mask and builds the new level's.
    void OnLoad() override;

    // The point is in pixels from the top-left corner of the entity's input
    // rectangle. True for a model without a mask (the whole rectangle is hit);
    // false for an empty mask or a point left of or above it.
    bool IsPointInMask(const Math::float2& point, const Util::String& modelName) const {
        const Mask* mask = IsLastHitTest(modelName) ? _lastMask : FindForHitTest(modelName);
        if (mask == nullptr) {
            return true;
        }
        if (mask->size <= 0 || !(point.x() >= 0.0f) || !(point.y() >= 0.0f)) {
            return false;
        }
        // A point right of the mask reads into the next row; below it, the last
        // byte. Coordinates beyond the size clamp the same way without overflow.
        const float limit = static_cast<float>(mask->size);
        const int64_t x = static_cast<int64_t>(point.x() < limit ? point.x() : limit);
        const int64_t y = static_cast<int64_t>(point.y() < limit ? point.y() : limit);
        int64_t index = static_cast<int64_t>(mask->width) * y + x;
        if (index >= mask->size) {
            index = mask->size - 1;
        }
        return mask->pixels.get()[index] != 0;
    }
    // A new change-image message filled from the click mask (width -1 when
    // there is none); the message shares the pixel block.
    Ptr<Graphics::MagicChangeImage> CreateChangeImage(const Util::String& modelName) const;

    // Builds the click mask of the model (nothing when it has one already).
    void LoadMask(const Util::String& modelName);
    // Null when the model has no click mask.
    const Mask* GetClickMask(const Util::String& modelName) const;
    // Null when the texture's mask was not (or could not be) decoded.
    const Mask* GetTextureMask(const Util::String& textureName) const;
    // Drops every mask and unloads the models.
    void ClearMasks();

protected:
    ~MaskManager() override;

private:
    bool IsLastHitTest(const Util::String& modelName) const {
        return _lastValid && _lastName.Length() == modelName.Length() &&
               std::memcmp(_lastName.AsCharPtr(), modelName.AsCharPtr(), static_cast<size_t>(modelName.Length())) == 0;
    }
    // Looks the mask up and keeps it as the last one.
    const Mask* FindForHitTest(const Util::String& modelName) const;
    Ptr<W2D::W2DModel> GetModel(const Util::String& modelName);
    bool LoadTextureMask(const Util::String& textureName);

    Util::Dictionary<Util::String, Ptr<W2D::W2DModel>> _models;
    Util::Dictionary<Util::String, Mask> _textureMasks;
    Util::Dictionary<Util::String, Mask> _clickMasks;
    // The last mask a hit test found: the input manager asks for one entity's
    // mask many frames in a row. Dropped whenever the click masks change.
    mutable Util::String _lastName;
    mutable const Mask* _lastMask = nullptr;
    mutable bool _lastValid = false;
};

CORVANE_REGISTER_CLASS(MaskManager);
