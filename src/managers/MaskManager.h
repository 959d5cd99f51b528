#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/math/float2.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#endif

namespace Direct3D9 {
class SharedAlphaMask;
}
namespace Graphics {
class MagicChangeImage;
}
namespace IO {
class URI;
}
namespace Platform::Gfx {
struct GrayImage;
}
namespace W2D {
class W2DModel;
}

// Pixel-exact click shapes. After each level load every model that an entity
// of the level names as its click mask (or end mask) is cut out of the grey
// transparency PNG beside its texture: a byte per pixel, 255 where the texture
// is not fully transparent, else 0. The 2D input manager and the mini-games
// ask IsPointInMask; the hot spots hand a mask to their particles. A texture
// without such a PNG gives no mask (clickable in its whole rectangle); one
// that is there but cannot be read or decoded ends the process, naming it.
// A PNG that the texture's load decodes as its alpha is taken from there
// rather than decoded again; a texture mask holds those samples as decoded,
// and the click masks cut from it are set and clear. While that decode is
// under way on the IO thread, its masks are cut once it is done, at a
// frame's start or, at the latest, when a mask is first asked for, so every
// answer is the one a mask built at the load gives. A texture loaded before has the decode's samples still
// while the masks of the level before were cut from them, or in the frame of
// its load and the next; else the PNG is read here.
// Main thread only.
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
    // Cuts the masks whose texture's decode has ended since.
    void OnBeginFrame() override;

    // The point is in pixels from the top-left corner of the entity's input
    // rectangle, truncated toward zero. True for a model without a mask (the
    // whole rectangle is hit); false for an empty mask, a negative index or a
    // NaN coordinate. A point right of the mask reads into the next row (left
    // of it, into the row before), one below it reads the last pixel.
    bool IsPointInMask(const Math::float2& point, const Util::String& modelName) const {
        // Truncated with an answer for every float: NaN and out-of-range give
        // the lowest value. Both at least 0 and below the size (one unsigned
        // compare of their or) is the common case, inline; the rest, and a
        // name other than the last one, take the careful way. Both ways end
        // in a byte to read, so that the caller's hot loop has one answer to
        // merge.
        const int64_t x = Truncate(point.x());
        const int64_t y = Truncate(point.y());
        const uint8_t* pixel;
        if (IsLastHitTest(modelName) && static_cast<uint64_t>(x | y) < _hit.limit) [[likely]] {
            pixel = _hit.pixels + std::min<int64_t>(_hit.width * y + x, _hit.last);
        } else {
            pixel = FindPixel(point.x(), point.y(), modelName);
        }
        return *pixel != 0;
    }
    // A new change-image message filled from the click mask (width -1 when
    // there is none); the message shares the pixel block.
    Ptr<Graphics::MagicChangeImage> CreateChangeImage(const Util::String& modelName) const;

    // Builds the click mask of the model (nothing when it has one already),
    // or has it cut once its texture's decode under way is done.
    void LoadMask(const Util::String& modelName);
    // Null when the model has no click mask.
    const Mask* GetClickMask(const Util::String& modelName) const;
    // The texture's alpha samples, as decoded (not set and clear); null when
    // the texture's mask was not (or could not be) decoded.
    const Mask* GetTextureMask(const Util::String& textureName) const;
    // Drops every mask and unloads the models.
    void ClearMasks();

protected:
    ~MaskManager() override;

private:
    // The name compare of every hit test. A name of 8 to 16 characters (most
    // model names) is two words against the kept ones, inline: a call to
    // memcmp would cost more than the rest of the test.
    bool IsLastHitTest(const Util::String& modelName) const {
        const int length = modelName.Length();
        // Text kept in the string object itself (most names) spares the
        // choice of buffer.
        if (length == _hit.wordLength && !modelName.UsesHeapBuffer()) [[likely]] {
            const char* text = modelName.AsCharPtr();
            return ((LoadWord(text) ^ _hit.firstWord) | (LoadWord(text + length - 8) ^ _hit.lastWord)) == 0;
        }
        return length == _hit.length && std::memcmp(modelName.AsCharPtr(), _hit.lastName.AsCharPtr(),
                                                    static_cast<size_t>(length)) == 0;
    }
    static int64_t Truncate(float value) {
#if defined(__x86_64__) || defined(_M_X64)
        return _mm_cvttss_si64(_mm_set_ss(value));
#else
        return value > -9.2e18f && value < 9.2e18f ? static_cast<int64_t>(value) : INT64_MIN;
#endif
    }
    // The byte that answers a hit test the inline compare leaves: another
    // name than the kept one (looked up and kept), no mask or an empty one,
    // negative or NaN coordinates, coordinates beyond the size.
    [[gnu::cold, gnu::noinline]] const uint8_t* FindPixel(float px, float py, const Util::String& modelName) const;
    static uint64_t LoadWord(const char* bytes) {
        uint64_t word;
        std::memcpy(&word, bytes, sizeof(word));
        return word;
    }
    // Looks the mask up and keeps it, flattened, as the last one.
    void RememberHitTest(const Util::String& modelName) const;
    void ForgetHitTest() const;
    Ptr<W2D::W2DModel> GetModel(const Util::String& modelName);
    // The mask file's place; false (warned) for a texture name that leaves
    // the texture folder or a path too long.
    static bool GetMaskPath(const Util::String& textureName, IO::URI& uri);
    bool LoadTextureMask(const Util::String& textureName) const;
    // image: the alpha samples as decoded.
    void AddTextureMask(const Util::String& textureName, std::shared_ptr<const Platform::Gfx::GrayImage> image) const;
    void CutMask(const Util::String& modelName, const Mask& texture, const Math::float2& from,
                 const Math::float2& to) const;
    // Takes the awaited decodes that have ended and cuts their masks; the one
    // that the mask of modelName, or the texture mask of textureName, waits
    // for (when given) is taken too, waiting up to kAwaitLimit for its end.
    void SettleAwaited(const Util::String* modelName, const Util::String* textureName) const {
        if (!_awaited.empty()) {
            TakeAwaited(modelName, textureName);
        }
    }
    void TakeAwaited(const Util::String* modelName, const Util::String* textureName) const;

    // The masks are built from a level's load on; those whose texture's
    // decode is awaited join them at a frame's start or when a mask is asked
    // for, which is why a query may complete them.
    Util::Dictionary<Util::String, Ptr<W2D::W2DModel>> _models;
    mutable Util::Dictionary<Util::String, Mask> _textureMasks;
    mutable Util::Dictionary<Util::String, Mask> _clickMasks;
    // A texture's decode under way on the IO thread, with the masks to cut
    // from it (model name and uv 0 and 2) once it is done.
    struct AwaitedCut {
        Util::String modelName;
        Math::float2 from;
        Math::float2 to;
    };
    struct Awaited {
        Util::String textureName;
        std::shared_ptr<Direct3D9::SharedAlphaMask> decode;
        std::vector<AwaitedCut> cuts;
    };
    mutable std::vector<Awaited> _awaited;
    // A decode that has not ended after this is read here instead.
    static constexpr std::chrono::milliseconds kAwaitLimit{10000};
    // The last mask a hit test found, its fields copied out: the input manager
    // asks for one entity's mask many frames in a row. Forgotten whenever the
    // click masks change (the dictionary may move its values).
    // The cache's last index for a name without a mask (every point hits); an
    // empty mask keeps -1 (no point hits).
    static constexpr int64_t kNoMask = -2;
    struct HitTestCache {
        // The kept name's length, -1 while nothing is kept; the same in
        // wordLength when it is 8 to 16 characters, with its first and last
        // eight bytes (else -1).
        int32_t length = -1;
        int32_t wordLength = -1;
        uint64_t firstWord = 0;
        uint64_t lastWord = 0;
        // The size while the kept mask has pixels, else 0, so that every
        // point takes the careful way.
        uint64_t limit = 0;
        int64_t width = 0;
        // The mask's last index (size - 1), or kNoMask.
        int64_t last = kNoMask;
        const uint8_t* pixels = nullptr;
        Util::String lastName;
    };
    mutable HitTestCache _hit;
};

CORVANE_REGISTER_CLASS(MaskManager);
