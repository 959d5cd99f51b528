#pragma once

#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "ui/Element.h"

// A clickable picture: it shows the texture rectangle of one of four visual
// states, chosen anew every frame from the mouse, or forced by a view
// (SetMode). A layout may give it a script of actions that run in every frame
// the left button is held on it; the script engine makes and runs them
// through the UI's seams.
class Button : public Element {
    CORVANE_DECLARE_CLASS(Button);

public:
    enum VisualState { Normal = 0, Pressed = 1, MouseOver = 2, Disabled = 3 };
    // The mode in which the state follows the mouse.
    static constexpr int kFollowMouse = 5;

    Button();

    static void RegisterWithElementFactory();

    // The element's attributes, the four state rectangles (all required) and
    // the optional "script".
    void ParseAttributes(const Ptr<IO::XmlReader>& reader) override;
    // The label's update, with the animator's angle applied too.
    void Update() override;
    // Chooses the state, draws, and falls back to "Normal" for the next frame;
    // a button in any other state is therefore dirty every frame.
    void Render() override;
    bool Inside(const Math::float2& point) const override;
    // Runs every action once, in script order.
    void OnButton0Pressed(const Math::float2& position) override;
    void OnHoverBegin() override;
    void OnHoverEnd() override;
    // Nothing for the state shown or a value outside 0..3.
    virtual void SetVisualState(int state);

    // 0..3 forces that state after the automatic choice; 5 (and, with a
    // warning, any other value) lets the state follow the mouse.
    void SetMode(int mode);
    void ResetMode() { _mode = kFollowMouse; }
    int GetMode() const { return _mode; }
    int GetVisualState() const { return _visualState; }
    const Math::float4& GetStateUV(int state) const { return _stateUVs[state]; }
    void SetStateUV(int state, const Math::float4& uvRect) { _stateUVs[state] = uvRect; }
    void SetShowMouseOver(bool show) { _showMouseOver = show; }
    bool GetShowMouseOver() const { return _showMouseOver; }
    void SetIgnoreMouse(bool ignore) { _ignoreMouse = ignore; }
    bool GetIgnoreMouse() const { return _ignoreMouse; }
    // Script actions (the script engine's Actions::Action objects).
    const Util::Array<Ptr<Core::RefCounted>>& GetActions() const { return _actions; }

protected:
    ~Button() override;

private:
    // One action per non-empty piece between ";"; fatal for a class that is
    // unknown or no script action, naming the layout.
    void ParseScript(const Util::String& script, const Util::String& layout);

    int _visualState = Normal;
    Util::Array<Ptr<Core::RefCounted>> _actions;
    Math::float4 _stateUVs[4];
    bool _showMouseOver = false;
    int _mode = kFollowMouse;
    bool _ignoreMouse = false;
};

CORVANE_REGISTER_CLASS(Button);
