#pragma once

#include "foundation/math/float2.h"
#include "foundation/util/String.h"
#include "game/Property.h"

class Element;
class ParticleElement;
class Window;

namespace W2DGameFeature {

// Shows where a sought object lies: on a Hint it flies a glowing particle
// from the hint button to the object's centre in one second of game time,
// then plays a landing burst there. The particles are UI elements in the play
// screen's "playscreen" window, so they pass above the scene and the panels.
// Only one hint runs at a time; a refused request stays unhandled, so the
// hint button does not recharge. No registry entry of its own: HintProperty
// is the one blueprints name.
class HintPropertyBase : public Game::Property {
public:
    enum State : int32_t {
        Idle = 0,
        Flying = 2,
        Ending = 3,
    };
    static constexpr float kStartX = 960.0f;
    static constexpr float kStartY = 670.0f;
    static constexpr float kFlightSec = 1.0f;
    static constexpr int kParticleOrder = 1070080;

    HintPropertyBase();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupCallbacks() override;
    void OnActivate() override;
    // Drops the particle (a flight leaves the window at once, a landing burst
    // plays out) and returns to idle, so the next hint is taken. A hint the
    // level's end cuts off before it landed goes back to the hint button.
    void OnDeactivate() override;
    void OnBeginFrame() override;

    // The flag is the Hint's; true when the hint started.
    virtual bool StartHint(bool flag);
    // Advances a running hint; once per begin-frame pass.
    virtual void UpdateHint();

    int32_t GetHintState() const { return _hintState; }
    const Ptr<ParticleElement>& GetHintParticle() const { return _hintParticle; }
    const Ptr<Window>& GetPlayScreenWindow() const { return _playScreenWindow; }

protected:
    ~HintPropertyBase() override;

    // The play-screen window's root element; null without the window.
    Ptr<Element> WindowRoot() const;
    // The entity's category is one of the two (each may be null).
    bool IsCategory(const char* first, const char* second) const;
    // "hint"/key, then "inventory"/key for the inventory categories given.
    Util::String EffectName(const char* key, const char* defaultName, const char* inventoryCategory,
                            const char* otherInventoryCategory) const;
    // The flight's particle: looping, in front of the panels, with a fresh
    // animator; not yet in the window.
    static Ptr<ParticleElement> NewFlightParticle(const Util::String& effect);
    // The landing burst: played once; not yet in the window.
    static Ptr<ParticleElement> NewLandingParticle(const Util::String& effect);
    // Makes the landing burst at the point; UpdateHint puts it in the window.
    virtual Ptr<ParticleElement> StartLanding(const Math::float2& landingPoint);
    // Starts the particle's animator on the flight to the target, puts it in
    // the window and marks the hint flying.
    void LaunchFlight(const Math::float2& target);
    // The window, found through the interface manager's play-screen container.
    static Ptr<Window> FindPlayScreenWindow();
    // A level switch is under way: the level's entities go at its end.
    static bool IsLevelLeaving();
    // A hint was taken and has not begun its landing: it waits for its
    // scroll or its first frame, or it flies.
    bool IsHintOnItsWay() const;

    Ptr<Window> _playScreenWindow;
    int32_t _hintState = Idle;
    Ptr<ParticleElement> _hintParticle;
};

} // namespace W2DGameFeature
