#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/math/float2.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

#include <cstdint>
#include <functional>

namespace Game {
class Entity;
}

// The bookkeeping of the world's levels ("_Instance_Levels": entry counts,
// textures, info texts, enabled flags) and a few level-wide services. On
// every level load it keeps the new level's textures, releases those of the
// level left and hands itself W2DGameFeature::LevelStartedAtOnce (first entry
// only) and LevelStarted, which the level-start conditions hear through its
// dispatcher. It punishes frantic clicking on empty scene space by blocking
// input for a while, routes hint queries to the current level's hot, switch
// and zoom spots, and keeps the one-shot idle, empty-click and no-click flags
// that the input conditions take.
class LevelsManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(LevelsManager);
    CORVANE_DECLARE_SINGLETON(LevelsManager)

public:
    static constexpr float kIdleSeconds = 5.0f;
    static constexpr float kEmptyClickSeconds = 7.0f;
    static constexpr float kNoClickSeconds = 10.0f;
    // Empty clicks are counted in windows of this age; more than
    // kMaxEmptyClicks in one window start a punishment of kPunishSeconds.
    static constexpr float kClickWindowSeconds = 2.0f;
    static constexpr float kMaxEmptyClicks = 5.0f;
    static constexpr float kPunishSeconds = 5.0f;

    // What the flags need of the managers above this library; the game fills
    // them when it starts. Empty: no press missed, no message shown.
    struct Probes {
        // The 2D input manager's last press of button 0 hit empty space.
        std::function<bool()> lastPressMissed;
        // The message manager holds a current message.
        std::function<bool()> messageShown;
    };
    static Probes& GetProbes();

    LevelsManager();

    // FindItemsHotspot, StartDragInInterface and StopDragInInterface go to the
    // level's hot spots, HighLight and HighLightMinigameSwitchSpots to its
    // switch spots, FindZoomContainer to its zoom spots; then every message
    // goes to the attached ports.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void OnLoad() override;
    void OnSave() override;
    void OnReset() override;

    // A copy of the level's ";"-separated texture names, or "no textures".
    Util::String GetLevelTexture(Util::String level) const;
    // A copy of the level's info text, or "".
    Util::String GetLevelInfo(Util::String level) const;
    // 0 for a level without a row.
    int32_t GetEnterCount(const Util::String& level) const;
    // False for a level without a row.
    bool IsLevelEnabled(const Util::String& level) const;
    bool IsPunishing() const { return _punishing; }

    // The query goes to every active entity of the category on the current
    // level, in the entity manager's order.
    void ForwardToHotSpots(const Ptr<Messaging::Message>& message);
    void ForwardToZoomSpots(const Ptr<Messaging::Message>& message);
    // Only enabled switch spots are reached.
    void HighLightSwitchSpots(const Ptr<Messaging::Message>& message);
    // A fresh HighLight to each enabled switch spot once per name of the list
    // that its target screen equals; any match marks the query handled.
    void HighLightMinigameSwitchSpots(const Ptr<Messaging::Message>& message);

    bool TakeIdleFlag();
    bool TakeEmptyClickFlag();
    bool TakeNoClickFlag();
    void ResetNoClickTime() { _noClickTime = 0.0f; }

protected:
    ~LevelsManager() override;

private:
    void ReadLevels();
    // The renderer's names of the level's textures; none for a level without
    // a row.
    Util::Array<Util::String> LevelTextureNames(const Util::String& level) const;
    void LoadLevelTextures();
    void UnloadPreviousLevelTextures();
    void WriteLevels();
    void SendLevelStarted();
    void CountVisit();
    void WatchEmptyClicks(float frameTime);
    void UpdatePunishment(float frameTime);
    void UpdateFlags();
    void ClearLevels();
    // The current level's active entities of the category, collected afresh
    // for each query so that nothing of a level left stays referenced.
    static Util::Array<Ptr<Game::Entity>> CollectSpots(const char* category);

    bool _visitCounted = false;
    Util::Dictionary<Util::String, int32_t> _enterCounts;
    Util::Dictionary<Util::String, Util::String> _textures;
    Util::Dictionary<Util::String, Util::String> _levelInfos;
    Util::Dictionary<Util::String, bool> _enabled;

    bool _punishMessageSent = false;
    bool _punishing = false;
    float _clickWindow = 0.0f;
    float _emptyClicks = 0.0f;
    float _punishTime = 0.0f;

    bool _idleFlag = false;
    float _idleTime = 0.0f;
    Math::float2 _lastMousePosition{-1.0f, -1.0f};
    bool _emptyClickFlag = false;
    float _emptyClickTime = 0.0f;
    bool _noClickFlag = false;
    float _noClickTime = 0.0f;
};

CORVANE_REGISTER_CLASS(LevelsManager);
