#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/math/float2.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

#include <cstdint>
#include <functional>

// The bookkeeping of the world's levels ("_Instance_Levels": entry counts,
// textures, enabled flags) and a few level-wide services. On every level load
// it hands itself W2DGameFeature::LevelStartedAtOnce (first entry only) and
// LevelStarted, which the level-start conditions hear through its dispatcher.
// It also keeps the one-shot idle, empty-click and no-click flags that the
// input conditions take.
class LevelsManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(LevelsManager);
    CORVANE_DECLARE_SINGLETON(LevelsManager)

public:
    static constexpr float kIdleSeconds = 5.0f;
    static constexpr float kEmptyClickSeconds = 7.0f;
    static constexpr float kNoClickSeconds = 10.0f;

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

    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void OnLoad() override;
    void OnSave() override;
    void OnReset() override;

    // A copy of the level's ";"-separated texture names, or "no textures".
    Util::String GetLevelTexture(Util::String level) const;
    // 0 for a level without a row.
    int32_t GetEnterCount(const Util::String& level) const;

    bool TakeIdleFlag();
    bool TakeEmptyClickFlag();
    bool TakeNoClickFlag();
    void ResetNoClickTime() { _noClickTime = 0.0f; }

protected:
    ~LevelsManager() override;

private:
    void ReadLevels();
    void WriteLevels();
    void SendLevelStarted();
    void CountVisit();
    void UpdateFlags();
    void ClearLevels();

    bool _visitCounted = false;
    Util::Dictionary<Util::String, int32_t> _enterCounts;
    Util::Dictionary<Util::String, Util::String> _textures;
    Util::Dictionary<Util::String, bool> _enabled;

    bool _idleFlag = false;
    float _idleTime = 0.0f;
    Math::float2 _lastMousePosition{-1.0f, -1.0f};
    bool _emptyClickFlag = false;
    float _emptyClickTime = 0.0f;
    bool _noClickFlag = false;
    float _noClickTime = 0.0f;
};

CORVANE_REGISTER_CLASS(LevelsManager);
