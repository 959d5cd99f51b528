#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/util/FixedArray.h"
#include "foundation/util/String.h"
#include "game/Property.h"

namespace W2D {
class W2DEntity;
class W2DText;
} // namespace W2D

namespace W2DGameFeature {

// A button inside the play scene whose clicks go to the running mini-game:
// normal, hover, pressed and disabled pictures (each its own scene entity at
// a fixed depth, each optional), a caption from the texts and a click sound.
// A "Skip" button starts locked and, while shown, fills over game time (180 s,
// 5 s in cheat mode) before it unlocks: the disabled overlay's left edge
// moves right and uncovers the pressed picture under it. The fill level
// survives saves as "SkipValue" in percent. A filled Skip button's click
// skips the running game (a skip counts as a win).
class ButtonProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::ButtonProperty);

public:
    static constexpr float kNormalZ = 100000.0f;
    static constexpr float kClickedZ = 100010.0f;
    static constexpr float kDisabledZ = 100020.0f;
    static constexpr float kOverZ = 100030.0f;
    static constexpr int32_t kCaptionDepth = 100060;
    static constexpr float kChargeSec = 180.0f;
    static constexpr float kCheatChargeSec = 5.0f;
    static constexpr const char* kDefaultSound = "click_button";

    ButtonProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnSave() override;
    void OnBeginFrame() override;
    void OnRender() override {}

    bool IsEnabled() const { return _enabled; }
    bool IsButtonVisible() const { return _visible; }
    bool IsCharging() const { return _charging; }
    float GetChargeDuration() const { return _chargeDuration; }
    float GetChargeElapsed() const { return _chargeElapsed; }
    int32_t GetSkipValue() const { return _skipValue; }
    const Ptr<W2D::W2DEntity>& GetNormalEntity() const { return _normalEntity; }
    const Ptr<W2D::W2DEntity>& GetOverEntity() const { return _overEntity; }
    const Ptr<W2D::W2DEntity>& GetClickedEntity() const { return _clickedEntity; }
    const Ptr<W2D::W2DEntity>& GetDisabledEntity() const { return _disabledEntity; }
    const Ptr<W2D::W2DText>& GetCaptionText() const { return _captionText; }
    const Util::FixedArray<Math::float2>& GetUVs() const { return _uvs; }
    const Util::FixedArray<Math::float4>& GetPoints() const { return _points; }

protected:
    ~ButtonProperty() override;

private:
    void SetupGraphics();
    void SetupSkip();
    void SetupCaption();
    void SetButtonVisible(bool visible);
    // False once the fill is complete.
    bool UpdateSkipCharge();
    void OnMouseIn();
    void OnMouseOut();
    void OnClicked(const Ptr<Messaging::Message>& message);
    // A scene entity of the model at the entity's position with the given depth, attached.
    Ptr<W2D::W2DEntity> MakeGraphic(const Util::String& model, float z) const;
    // The disabled picture when there is one, else the normal one (may be null).
    const Ptr<W2D::W2DEntity>& FillTarget() const;
    void ReleaseGraphics();
    bool HasQuad() const { return _uvs.Size() >= 4 && _points.Size() >= 4; }

    Util::FixedArray<Math::float2> _uvs;
    Util::FixedArray<Math::float4> _points;
    Ptr<W2D::W2DEntity> _normalEntity;
    Ptr<W2D::W2DEntity> _overEntity;
    Ptr<W2D::W2DEntity> _clickedEntity;
    Ptr<W2D::W2DEntity> _disabledEntity;
    bool _enabled = false;
    bool _visible = false;
    bool _skipButton = false;
    bool _charging = false;
    float _chargeDuration = kChargeSec;
    float _chargeElapsed = 0.0f;
    int32_t _skipValue = 0;
    Ptr<W2D::W2DText> _captionText;
    Util::String _clickSound;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::ButtonProperty);
