#pragma once

#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "minigames/MiniGame.h"

namespace W2D {
class W2DParticleEntity;
}

// Hidden objects that cannot be seen: an item shows only under the mouse and
// grows opaque towards its centre, while a radar of particle effects on the
// cursor grows as the mouse nears the nearest item. A click finds an item
// (its entity and row are deleted); the last one finishes the game and turns
// the play screen back to its "Quest" panel. The found flags are the game's
// "ItemsState".
class InvisibleItems : public MiniGame {
    CORVANE_DECLARE_CLASS(InvisibleItems);

public:
    static constexpr const char* kConfigName = "invisibleitems";
    static constexpr int kDefaultParticles = 10;
    static constexpr float kDefaultRadius = 200.0f;
    // Fully opaque within this distance of an item's centre ...
    static constexpr float kOpaqueDistance = 5.0f;
    // ... and fully transparent this much further out.
    static constexpr float kFadeDistance = 70.0f;
    static constexpr float kRadarDepth = 200000.0f;

    InvisibleItems();

    void SetupFromRow(const Ptr<Db::Reader>& reader) override;
    bool IsOfLevel(const Util::String& level) const override;
    void OnLoaded() override;
    void Start() override;
    void OnEnter() override;
    void OnFrame() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void Stop() override;
    void Save() override;
    void Finish() override;

    void CreateRadarParticles();
    void RemoveRadarParticles();
    int CountFound() const;
    Util::String BuildItemsState() const;
    void ParseItemsState(const Util::String& text);
    void UpdateRadar();
    void PlaceRadarParticles();
    void UpdateHoveredItem();
    void HandleHint(const Ptr<Messaging::Message>& message);
    bool ShowHint();
    void ShowDebugItems();

    // Opacity of an item whose centre is that far from the mouse.
    static float AlphaAt(float distance);
    // Radar particles shown for the nearest distance within the radius.
    static int RadarLevel(int particles, float nearest, float radius);

    int GetRadarLevel() const { return _radarLevel; }
    int GetParticleCount() const { return _particleCount; }
    const Util::Array<Ptr<W2D::W2DParticleEntity>>& GetRadarParticles() const { return _radarParticles; }
    const Util::Array<Util::Guid>& GetRemainingItems() const { return _remainingItems; }
    const Util::Dictionary<Util::Guid, bool>& GetItemStates() const { return _itemStates; }
    const Util::String& GetCursorName() const { return _cursorName; }
    const Math::float4& GetCursorOffset() const { return _cursorOffset; }

protected:
    ~InvisibleItems() override;

private:
    void ReadConfiguration();
    void SendCursor(const Util::String& name, int offsetX, int offsetY) const;
    static void SwitchInventory(const char* name);
    void OnClicked(const Util::Guid& item);

    Util::String _cursorName;
    Util::String _itemFoundEffect;
    Math::float4 _cursorOffset{0.0f, 0.0f, 0.0f, 0.0f};
    Util::String _radarName = "radar";
    int _radarLevel = 0;
    int _particleCount = kDefaultParticles;
    Util::Array<Ptr<W2D::W2DParticleEntity>> _radarParticles;
    Util::Array<Util::Guid> _remainingItems;
    Util::Dictionary<Util::Guid, bool> _itemStates;
};

CORVANE_REGISTER_CLASS(InvisibleItems);
