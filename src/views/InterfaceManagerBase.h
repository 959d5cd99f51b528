#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Dictionary.h"
#include "game/Manager.h"
#include "views/ViewContainer.h"

#include <cstdint>

class BaseLoadingView;

// Decides which screen the player sees: it keeps every full screen by
// interface type (4 is the loading view), passes the game messages it does
// not handle itself on to all of them in type order, and answers the
// questions other parts ask each frame. While active it answers the base
// game unit's level switch through the game's interface seam.
// TODO: the screens themselves, the overlays (options, escape, survey), the
// choice of screen by level and the Escape key come with the interface
// managers' own issue.
class InterfaceManagerBase : public Game::Manager {
    CORVANE_DECLARE_CLASS(InterfaceManagerBase);
    CORVANE_DECLARE_SINGLETON(InterfaceManagerBase)

public:
    static constexpr int32_t kLoadingInterface = 4;

    InterfaceManagerBase();

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // Creates the screens, activates them and fills the interface seam.
    void OnActivate() override;
    // Empties the seam, deactivates and drops the screens.
    void OnDeactivate() override;
    // The loading view's frame.
    void OnFrame() override;
    void OnSave() override;
    void OnReset() override;
    virtual void CreateViews() {}

    // Files the screen under the type, replacing one filed there.
    void AddView(int32_t type, const Ptr<ViewContainer>& view);
    bool HasView(int32_t type) const { return _views.Contains(type); }
    // The loading view's answer; no loading view: no load screen is up.
    bool IsLoadScreenActive() const;
    // No loading view: ready.
    bool IsReadyForLevelSwitch() const;
    bool IsCheatMode() const { return _cheatMode; }
    void SetCheatMode(bool on) { _cheatMode = on; }

protected:
    ~InterfaceManagerBase() override;

    Ptr<BaseLoadingView> _loadingView;

private:
    bool _cheatMode = false;
    Util::Dictionary<int32_t, Ptr<ViewContainer>> _views;
};

CORVANE_REGISTER_CLASS(InterfaceManagerBase);
