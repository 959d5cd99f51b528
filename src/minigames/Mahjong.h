#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "minigames/MiniGame.h"

#include <cstdint>

namespace Game {
class Entity;
}
namespace W2D {
class W2DParticleEntity;
class W2DStage;
} // namespace W2D

// A pair-matching card game laid out in a level. Every card entity
// ("<number>normal") shows its back until clicked, which shows its
// pictogram ("<number>pictogram"). Two open cards that the fixed pairs table
// joins stay open for a moment with a "found" effect and are then removed;
// two that do not are turned down again. Twelve pairs win, and the
// pictogram of "13" is the final picture. The game keeps no progress: the
// board is set up afresh at every entry.
class Mahjong : public MiniGame {
    CORVANE_DECLARE_CLASS(Mahjong);

public:
    static constexpr int32_t kPairsToWin = 12;
    // Game time both open cards stay before the pair is resolved.
    static constexpr float kResolveDelaySec = 0.6f;
    static constexpr const char* kCardSuffix = "normal";
    static constexpr const char* kPictogramSuffix = "pictogram";
    static constexpr const char* kFinalNumber = "13";
    static constexpr const char* kClickEffectKey = "particle_emerald_click";
    static constexpr const char* kFoundEffectKey = "particle_emerald_found";
    static constexpr const char* kDefaultClickEffect = "mahjong_click";
    static constexpr const char* kDefaultFoundEffect = "mahjong_found";

    Mahjong();

    void SetupFromRow(const Ptr<Db::Reader>& reader) override;
    void OnLoaded() override;
    void Start() override;
    void OnEnter() override;
    void OnFrame() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // Takes the click effect off and lets go of it and of the stage; the
    // state stays. A later start takes both again.
    void Stop() override;
    // Shows the final pictogram, then the base's finish.
    void Finish() override;

    // Every card face down and enabled, its pictogram hidden; the count of
    // pairs starts again.
    void InitCards();
    void CardClicked(const Util::Guid& card);
    bool IsPair(const Util::String& first, const Util::String& second) const;
    bool IsWon() const { return _matchedPairs >= kPairsToWin; }

    // The number of a card: its name up to the first "normal".
    static Util::String NumberOf(const Util::String& cardName);

    bool IsBusy() const { return _busy; }
    bool IsMatchPending() const { return _matchPending; }
    bool IsMismatchPending() const { return _mismatchPending; }
    int32_t GetMatchedPairs() const { return _matchedPairs; }
    const Util::String& GetFirstCard() const { return _firstCard; }
    const Util::String& GetSecondCard() const { return _secondCard; }
    const Util::Array<Util::Guid>& GetCards() const { return _cards; }
    const Util::Dictionary<Util::String, Util::String>& GetPairs() const { return _pairs; }
    bool IsClickEffectShown() const { return _clickEffectShown; }
    const Ptr<W2D::W2DParticleEntity>& GetClickEffect() const { return _clickEffect; }
    const Ptr<W2D::W2DStage>& GetStage() const { return _stage; }

protected:
    ~Mahjong() override;

private:
    static Ptr<Game::Entity> EntityNamed(const Util::String& name);
    static void SetEntityShown(const Ptr<Game::Entity>& entity, bool shown);
    static void SetEntityEnabled(const Ptr<Game::Entity>& entity, bool enabled);
    static void ShowPictogram(const Util::String& number, bool shown);
    static void EnableCard(const Util::String& number, bool enabled);
    static void PlaySound(const char* name);
    // Whether the pending pair's delay is over; counts game time.
    bool DelayPassed();
    void CloseCards();
    void RemovePair();
    void RemoveClickEffect();
    void ShowClickEffect(const Util::String& number);
    void ShowFoundEffect(const Util::String& number);
    Ptr<W2D::W2DParticleEntity> MakeCardEffect(const Util::String& number, bool found) const;
    // The stage the effects stand on, taken again after a stop.
    const Ptr<W2D::W2DStage>& Stage();
    Util::String EffectName(const char* key, const char* fallback) const;

    bool _busy = false;
    bool _mismatchPending = false;
    bool _matchPending = false;
    int32_t _matchedPairs = 0;
    float _timer = 0.0f;
    Util::Array<Util::Guid> _cards;
    Util::String _firstCard;
    Util::String _secondCard;
    Util::Dictionary<Util::String, Util::String> _pairs;
    bool _clickEffectShown = false;
    Ptr<W2D::W2DStage> _stage;
    Ptr<W2D::W2DParticleEntity> _clickEffect;
};

CORVANE_REGISTER_CLASS(Mahjong);
