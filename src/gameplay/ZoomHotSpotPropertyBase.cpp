/*
 * Drives a hot spot's particle and the highlight of its own picture. OnActivate reads the enabled
 * state and picks the particle by behaviour; OnBeginFrame then advances the reminder timer, the
 * particle's shape and place, the pulse and the timed highlight. Mouse, drag and hint calls all
 * end in SetHighlightState, which ignores them while the spot is disabled or has no picture.
 * _enabled mirrors the W2DEnabled attribute, so changes should go through SetEnabled, which writes
 * both.
 */
#include "gameplay/ZoomHotSpotPropertyBase.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "graphics/MagicChangeImage.h"
#include "managers/GameMessages.h"
#include "managers/MaskManager.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DParticleEntity.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace W2DGameFeature {

namespace {

// Compared with the HotSpotBehaviour attribute; a spot with any other value gets no particle and
// so no reminder.
const char* const kZoomInBehaviour = "Zoom_In";
const char* const kDefaultBehaviour = "Default";
// A whole-rectangle shape larger than any screen is data gone wrong.
constexpr int32_t kMaxMaskSide = 8192;

} // namespace

ZoomHotSpotPropertyBase::ZoomHotSpotPropertyBase() = default;

ZoomHotSpotPropertyBase::~ZoomHotSpotPropertyBase() = default;

Util::Array<Util::String> ZoomHotSpotPropertyBase::ReminderOffFragments() {
    // The configured text is a list split at semicolons: "cellar;attic" gives two fragments.
    return PropertyCalls::ConfiguredName("content", "hotspot_reminder_off", "").Tokenize(";", ' ');
}

void ZoomHotSpotPropertyBase::OnActivate() {
    HotSpotPropertyBase::OnActivate();
    const Game::Entity& entity = *GetEntity();
    // Both fields are read before the calls below, which test them.
    _enabled = entity.GetBool(Attr::W2DEnabled);
    _hasGraphics = entity.HasAttr(Attr::W2DGraphics) && !entity.GetString(Attr::W2DGraphics).IsEmpty();
    SetHighlightState(false);
    CreateZoomParticle();
}

void ZoomHotSpotPropertyBase::OnDeactivate() {
    HotSpotPropertyBase::OnDeactivate();
    RemoveParticle(_zoomParticle);
    _zoomParticle = nullptr;
}

void ZoomHotSpotPropertyBase::CreateZoomParticle() {
    const Game::Entity& entity = *GetEntity();
    _behaviour = entity.HasAttr(Attr::HotSpotBehaviour) ? entity.GetString(Attr::HotSpotBehaviour) : Util::String();
    const char* name = nullptr;
    if (_behaviour == kDefaultBehaviour) {
        name = "hotspot_use_highlight";
    } else if (_behaviour == kZoomInBehaviour) {
        name = "hotspot_zoom_in";
    }
    if (name == nullptr) {
        return;
    }
    _zoomParticle = NewParticle(name);
    // A "Zoom_In" particle is attached at once if the spot is enabled; a "Default" one waits until
    // UpdateReminder attaches it.
    if (_behaviour == kZoomInBehaviour && _enabled) {
        AttachParticle(_zoomParticle);
    }
}

void ZoomHotSpotPropertyBase::SetHighlightState(bool on) {
    if (!_hasGraphics || !_enabled) {
        return;
    }
    _highlighted = on;
    if (!on) {
        // The reset lets the next highlight begin its pulse from time zero.
        _highlightAlpha = 1.0f;
        _pulseTime = 0.0f;
    }
    PropertyCalls::SendVisibility(GetEntity(), Util::Guid(), on);
}

void ZoomHotSpotPropertyBase::OnBeginFrame() {
    HotSpotPropertyBase::OnBeginFrame();
    const float frameTime = PropertyCalls::FrameTimeSec();
    // The timer rests while a reminder is due, so the next interval starts after the current
    // reminder has finished.
    if (_enabled && !_reminderDue) {
        _reminderTimer += frameTime;
        if (_reminderTimer > kReminderIntervalSec) {
            _reminderDue = true;
            _reminderTimer = 0.0f;
        }
    }
    if (_zoomParticle.IsValid() && !_maskImageApplied) {
        // Marked as done even if ApplyMaskImage finds no usable shape, so it is tried once per
        // particle and not in every frame.
        _maskImageApplied = true;
        if (_behaviour != kZoomInBehaviour) {
            ApplyMaskImage();
        }
    }
    if (_zoomParticle.IsValid()) {
        _zoomParticle->SetTransform(CentrePlacement());
    }
    UpdateReminder();
    UpdatePulse(frameTime);
    if (_timedHighlight && _hasGraphics && PropertyCalls::TimeSec() - _highlightStart >= kTimedHighlightSec) {
        SetHighlightState(false);
        _timedHighlight = false;
    }
}

void ZoomHotSpotPropertyBase::ApplyMaskImage() {
    const Game::Entity& entity = *GetEntity();
    UIParticleImage& shape = _zoomParticle->changeImage;
    Ptr<Graphics::MagicChangeImage> image;
    if (MaskManager::HasInstance() && entity.HasAttr(Attr::W2DInputClickMask)) {
        image = MaskManager::Instance()->CreateChangeImage(entity.GetString(Attr::W2DInputClickMask));
    }
    // A first value of -1 counts as no image and leads to the rectangle below.
    if (image.IsValid() && image->GetValue1() != -1) {
        shape.width = image->GetValue1();
        shape.height = image->GetValue2();
        shape.pixels = image->GetPixels();
        shape.count = image->GetFoundCode();
    } else {
        // Without a click mask the whole input rectangle is the hot spot.
        const Math::float4 size = entity.HasAttr(Attr::W2DInputSize) ? entity.GetFloat4(Attr::W2DInputSize)
                                                                      : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
        const int32_t width = static_cast<int32_t>(size.x());
        const int32_t height = static_cast<int32_t>(size.y());
        // An empty or oversized rectangle leaves the particle's shape as it was. The limit also
        // bounds the block below to 8192 * 8192 = 67108864 bytes.
        if (width <= 0 || height <= 0 || width > kMaxMaskSide || height > kMaxMaskSide) {
            return;
        }
        shape.width = width;
        shape.height = height;
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        // The array deleter is needed because a shared_ptr to a single uint8_t would release the
        // block with plain delete.
        const std::shared_ptr<uint8_t> block(new uint8_t[count], std::default_delete<uint8_t[]>());
        std::memset(block.get(), 0xFF, count);
        shape.pixels = block;
        shape.count = 1;
    }
    _zoomParticle->changed = true;
}

// Runs every frame but acts only while items are still wanted, a reminder is due, a particle
// exists and the level is not excluded. It attaches the particle, waits for it to finish and then
// clears _reminderDue.
void ZoomHotSpotPropertyBase::UpdateReminder() {
    if (_itemsToBeFed.IsEmpty() || !_reminderDue || !_zoomParticle.IsValid() ||
        PropertyCalls::ContainsAnyFragment(BaseGameFeatureUnit::GetCurrentLevel(), ReminderOffFragments())) {
        return;
    }
    if (!_enabled) {
        if (_zoomParticle->IsAttached()) {
            RemoveParticle(_zoomParticle);
        }
        return;
    }
    if (_zoomParticle->finished) {
        // A finished particle has left the stage and plays no more: the next
        // reminder needs a fresh one, in the mask's shape again.
        _reminderDue = false;
        RemoveParticle(_zoomParticle);
        // The name is taken from the old particle before the pointer is overwritten.
        _zoomParticle = NewParticle(_zoomParticle->GetParticlePath().ExtractFileName());
        _maskImageApplied = false;
    } else if (!_zoomParticle->IsAttached()) {
        AttachParticle(_zoomParticle);
    }
}

void ZoomHotSpotPropertyBase::UpdatePulse(float frameTime) {
    if (!_highlighted || !_hasGraphics || !_enabled) {
        return;
    }
    _highlightAlpha = PropertyCalls::PulseStep(_pulseTime, _pulsePeriod, frameTime);
    Ptr<W2DGraphicsFeature::SetColour> colour = W2DGraphicsFeature::SetColour::Create();
    // The colour channels stay at 1, so the pulse changes the alpha alone.
    colour->colour = Math::float4(1.0f, 1.0f, 1.0f, _highlightAlpha);
    GetEntity()->GetDispatcher()->HandleMessage(colour);
}

void ZoomHotSpotPropertyBase::OnMouseIn() {
    SetHighlightState(true);
    // From -10 the timer needs 25 seconds to pass 15, so hovering puts the next reminder off. One
    // that is already due is not held back.
    _reminderTimer = kReminderAfterMouseInSec;
    Core::Printf("HOTSPOT - %s is mouse in\n", EntityName().AsCharPtr());
}

void ZoomHotSpotPropertyBase::OnMouseOut() {
    HotSpotPropertyBase::OnMouseOut();
    SetHighlightState(false);
}

void ZoomHotSpotPropertyBase::SetDragHighlight(bool on) {
    SetHighlightState(on);
}

void ZoomHotSpotPropertyBase::StartTimedHighlight() {
    SetHighlightState(true);
    _timedHighlight = true;
    // A new hint during a running one starts the 4 seconds again: a hint at 100.0 and another at
    // 102.0 end the highlight at 106.0.
    _highlightStart = PropertyCalls::TimeSec();
}

void ZoomHotSpotPropertyBase::OnSetVisible() {
    StartTimedHighlight();
}

void ZoomHotSpotPropertyBase::OnHighLight(const Ptr<HighLight>& message) {
    const Game::Entity& entity = *GetEntity();
    if (!entity.GetBool(Attr::W2DEnabled)) {
        return;
    }
    if (entity.HasAttr(Attr::Container)) {
        // A hot spot inside a closed container leaves the hint to another spot.
        const Ptr<Game::Entity> container = PropertyCalls::FindEntity(entity.GetGuid(Attr::Container));
        if (container.IsValid() && container->HasAttr(Attr::W2DVisible) && !container->GetBool(Attr::W2DVisible)) {
            return;
        }
    }
    if (_enabled) {
        // Marked as handled just when this spot takes the hint; the returns above leave the
        // message open.
        message->SetHandled();
        StartTimedHighlight();
    }
}

void ZoomHotSpotPropertyBase::SetEnabled(bool state) {
    _enabled = state;
    GetEntity()->SetBool(Attr::W2DEnabled, state);
    if (!state) {
        // SetHighlightState does nothing while _enabled is false, so the flag is raised for this
        // one call. Without that, a highlighted picture would stay visible on a disabled spot.
        _enabled = true;
        SetHighlightState(false);
        _enabled = false;
    }
    if (!_zoomParticle.IsValid()) {
        return;
    }
    if (state) {
        // Makes the first reminder due at once instead of after a full interval.
        _reminderDue = true;
        if (_behaviour == kZoomInBehaviour) {
            RemoveParticle(_zoomParticle);
            _zoomParticle = nullptr;
            CreateZoomParticle();
            AttachParticle(_zoomParticle);
        }
    } else {
        RemoveParticle(_zoomParticle);
    }
}

} // namespace W2DGameFeature
