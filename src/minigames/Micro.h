#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/math/float2.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "minigames/MiniGame.h"

#include <cstdint>

class Element;
class EQuad;
class ViewManager;

// A timing game: a marker rises and falls in a meter on its own, at random
// speeds, and each click on the game's item is judged against it. At 70 % of
// the meter's inner height or more the player's level rises by 34, below it
// falls by 34; three bars show the level, and the game is won at 100 once the
// last bar has grown. The meter ("micro_tone") and the bars
// ("micro_progress_1" to "_3") take their places from scene entities and are
// shown only while "micro_item" is visible.
class Micro : public MiniGame {
    CORVANE_DECLARE_CLASS(Micro);

public:
    static constexpr int kBars = 3;
    static constexpr float kStep = 34.0f;
    static constexpr float kGoodShare = 0.7f;
    static constexpr float kBarTimeSec = 0.2f;
    static constexpr const char* kItemName = "micro_item";
    static constexpr const char* kMeterName = "micro_tone";
    static constexpr const char* kBarPrefix = "micro_progress_";

    Micro();

    void SetupFromRow(const Ptr<Db::Reader>& reader) override;
    void Start() override;
    void OnEnter() override;
    // Judges clicks on the click target; a skip click finishes the game.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnFrame() override;
    void OnLeave() override;
    void Finish() override;

    // Takes down any earlier set, then makes the three bars; a bar whose
    // entity is missing stays empty (null) in its place.
    void BuildBars();
    void AnimateBar(int index, bool reset);
    void AnimateMarker();
    void SetBarsVisible(bool visible);
    void DestroyBars();
    void PlayClickSound(bool rising);
    // The level after a click at that marker height, clamped to 0..100.
    static float JudgeClick(float level, float markerHeight, float innerHeight);
    // The bar a click animates and whether it empties it.
    static int BarIndexOf(float level, float old, bool& reset);
    // A rise or fall of the marker in seconds for the level and a fraction r.
    static float RiseSec(float level, float r);
    static float FallSec(float level, float r);

    float GetLevel() const { return _level; }
    const Util::Guid& GetClickTarget() const { return _clickTarget; }
    const Ptr<Game::Entity>& GetMicroItem() const { return _microItem; }
    const Util::Array<Ptr<EQuad>>& GetBars() const { return _bars; }
    const Ptr<EQuad>& GetMarker() const { return _marker; }
    const Ptr<EQuad>& GetThresholdLine() const { return _thresholdLine; }
    const Ptr<EQuad>& GetMeterBackground() const { return _meterBackground; }
    bool IsRisingNext() const { return _risingNext; }

protected:
    ~Micro() override;

private:
    // The last item named "micro_item", null when none.
    Ptr<Game::Entity> FindMicroItem() const;
    void BuildMeter();
    Ptr<Element> Root() const;
    void SendTask(bool enabled) const;

    Util::Array<Util::Guid> _items;
    Util::Guid _clickTarget;
    Ptr<Game::Entity> _microItem;
    Ptr<ViewManager> _panel;
    Ptr<EQuad> _marker;
    Ptr<EQuad> _thresholdLine;
    // Made as the game has always made them, but never put on the panel.
    Ptr<EQuad> _meterBackground;
    Util::Array<Ptr<EQuad>> _bars;
    Util::Array<Ptr<EQuad>> _barBackgrounds;
    Util::Array<Math::float2> _barCentres;
    Util::Array<Math::float2> _barSizes;
    Math::float2 _meterCentre{0.0f, 0.0f};
    Math::float2 _meterInnerSize{0.0f, 0.0f};
    bool _risingNext = true;
    float _level = 0.0f;
};

CORVANE_REGISTER_CLASS(Micro);
