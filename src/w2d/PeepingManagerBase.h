#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/math/float2.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/FixedArray.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

#include <cstdint>

namespace Game {
class Entity;
}
namespace W2DGameFeature {
class MoveToAnchor;
}

// Scrolls wide play screens sideways. The play screen's layers are the
// entities named by their widths ("2048", "2660", ...); each scroll step
// moves every layer by its own share of the step, so near layers move more
// than far ones. The offset changes when the mouse rests at the screen's
// edges, when the scene is dragged with the left button, when a script asks
// for a border or the centre, and when a hint flies beyond the visible part.
// Each level's offset is kept in the global "Offset" across saves. The main
// thread's singleton.
class PeepingManagerBase : public Game::Manager {
    CORVANE_DECLARE_CLASS(PeepingManagerBase);
    CORVANE_DECLARE_SINGLETON(PeepingManagerBase)

public:
    static constexpr int kNumLayers = 10;
    // The reference layer moves half its overhang each way.
    static constexpr float kScrollLimit = 512.0f;

    PeepingManagerBase();

    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    // Finds the layers and restores the level's offset.
    void OnLoad() override;
    // Writes the level's offset into "Offset"; a kept border move ends.
    void OnSave() override;
    // Only a W2DGameFeature::MoveToAnchor is acted on; it replaces a move
    // still kept.
    virtual void MoveToAnchor(const Ptr<Messaging::Message>& message);

    void SetScrollLocked(bool locked) { _scrollLocked = locked; }
    bool IsScrollLocked() const { return _scrollLocked; }
    void SetHintFlying(bool flying) { _autoScroll = flying; }
    float GetScrollOffset() const { return _scrollOffset; }
    // Moves the offset and the layers; no clamping.
    void ScrollBy(float dx);
    // The screen was scrolled or held in the last update.
    bool IsScrolling() const { return _scrolled; }
    bool IsAutoScrolling() const { return _autoScroll; }
    float GetScrollSpeed() const { return _scrollSpeed; }
    const Ptr<Game::Entity>& GetLayer(int slot) const { return _layers[slot]; }
    // The layer's share of a scroll step; 0 for the fixed slot 4.
    float GetLayerShare(int slot) const;
    // The layer widths of the slots, in slot order.
    static int32_t GetLayerWidth(int slot);

protected:
    ~PeepingManagerBase() override;

private:
    void Update();
    void UpdateMoveToAnchor();
    void ScrollLayers(float dx);
    void DragStep(float x, float y, bool held, float dt);
    void ResetDrag();
    void ShowLights(bool left, bool right);
    bool HasMovingLayer() const;
    // dx shortened so that the offset stays within the limit.
    float ClampStep(float dx) const;

    Util::FixedArray<Ptr<Game::Entity>> _layers;
    float _scrollOffset = 0.0f;
    float _scrollSpeed = 200.0f;
    Util::Dictionary<int32_t, float> _layerFactors;
    bool _scrollLocked = false;
    bool _autoScroll = false;
    Math::float2 _lastMouse{-1.0f, -1.0f};
    bool _dragging = false;
    bool _dragScrolled = false;
    // The drag began: it holds the scene's input and shows the walk cursor.
    bool _dragHeld = false;
    float _holdTime = 0.0f;
    float _travel = 0.0f;
    Util::String _levelName;
    Ptr<W2DGameFeature::MoveToAnchor> _anchorMove;
    bool _scrolled = true;
};

CORVANE_REGISTER_CLASS(PeepingManagerBase);
