#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/math/float2.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

#include <cstdint>

namespace Game {
class Entity;
}
namespace W2D {
class W2DQuad;
}
class BaseTextWindow;

// Shows the game's text messages in message windows, one window per window
// type, built from the layout "windows.xml" on activation, and numbers every
// message it opens: a caller that waits for its message keeps the number and
// asks CanShowMessage with it. A hero or dialogue line darkens the level's
// "character_mask" entity behind its window. The message shown in each level
// survives a save in the global CurrentShowingMessageId and comes back when
// its level loads again.
class MessageManagerBase : public Game::Manager {
    CORVANE_DECLARE_CLASS(MessageManagerBase);
    CORVANE_DECLARE_SINGLETON(MessageManagerBase)

public:
    MessageManagerBase();

    static constexpr float kMaskDurationSec = 0.3f;
    static constexpr float kMaskAlpha = 0.6f;
    static const char* const kLayoutFile;

    // The message's number, or -1 (nothing shown) when the text is the one
    // shown already or its window type has no window.
    virtual int32_t ShowMessage(const Util::Guid& textId, float x, float y, const Util::String& tail,
                                const Util::String& category);
    // True when no message was opened yet or a message after the number was.
    virtual bool CanShowMessage(int32_t number) const;
    // Whether the message windows take the mouse (pixels of the 1024 x 768
    // screen); click is true when the left button went down this frame. A
    // click closes the shown message unless it is a tutorial; true means the
    // world does not get the mouse.
    virtual bool HandleMouse(const Math::float2& mouse, bool click);
    // Opens the window the text names, at once or after the delay. The
    // message's number, or -1 (nothing opened) when the text is shown
    // already, a tutorial is up, or the text's window type is none or has no
    // window.
    virtual int32_t OpenMessageWindow(const Util::Guid& textId, float delaySec);
    // Closes the shown message's window; nothing when none is shown.
    void CloseCurrentWindow();
    // The steps of the character mask's fade; OnFrame runs it.
    virtual void UpdateCharacterMask();
    // The windows' "closeButton", W2DGameFeature::CloseCinematicWindow and
    // W2DGameFeature::CloseTutor; nothing is passed on.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // Builds the windows from "windows.xml".
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    // Records the level's shown message with those of the other levels and
    // closes it at once.
    void OnSave() override;
    // Re-reads the records and shows the current level's again.
    void OnLoad() override;
    // A new player's world carries no messages of the last one.
    void OnReset() override;

    // Files a window under its type (the layout's title); a type that has a
    // window keeps it. CreateWindows files the layout's windows this way.
    void AddWindow(const Util::String& type, const Ptr<BaseTextWindow>& window);
    // Null when the type has no window.
    Ptr<BaseTextWindow> GetWindow(const Util::String& type) const;
    const Util::Dictionary<Util::String, Ptr<BaseTextWindow>>& GetWindows() const { return _windows; }
    // The mask fade's state.
    bool IsMaskFadingIn() const { return _maskFadingIn; }
    bool IsMaskFadingOut() const { return _maskFadingOut; }
    float GetMaskTime() const { return _maskTime; }
    // The four scene quads kept around the mask ("left", "right", "top",
    // "bottom"); never attached to a stage.
    const Util::Dictionary<Util::String, Ptr<W2D::W2DQuad>>& GetMaskQuads() const { return _maskQuads; }
    // The text id of the shown message; the null Guid when none is shown.
    const Util::Guid& GetCurrentTextId() const { return _currentTextId; }
    const Util::String& GetCurrentType() const { return _currentType; }
    const Util::String& GetTail() const { return _tail; }
    const Util::String& GetCategory() const { return _category; }
    float GetX() const { return _x; }
    float GetY() const { return _y; }
    int32_t GetCurrentNumber() const { return _currentNumber; }

    // The records in CurrentShowingMessageId's form: per record, the level,
    // the text id, "x,y", the tail and the category, each ended by "|".
    // Fields lose any "|"; an empty one is written "notset". Records without
    // a level or a valid text id are left out.
    static Util::String FormatShownMessages(const Util::Dictionary<Util::String, Util::Array<Util::String>>& records);
    // The records of such a text; groups with an empty level or a text id
    // that does not parse are skipped, an incomplete last group is ignored.
    static Util::Dictionary<Util::String, Util::Array<Util::String>> ParseShownMessages(const Util::String& text);

protected:
    ~MessageManagerBase() override;

private:
    void CreateWindows();
    void CloseWindowOfText(const Util::Guid& textId);
    void CloseWindowByType(const Util::String& type);
    void CloseShownWindowAtOnce();
    void SaveShownMessages();
    void LoadShownMessages();
    // The text's window type from the texts manager; "NotSet" without one.
    static Util::String WindowTypeOf(const Util::Guid& textId);
    // The level's "character_mask" entity; null when there is none.
    static Ptr<Game::Entity> FindCharacterMask();
    void CreateMaskQuads();
    void PlaceMaskQuads(const Ptr<Game::Entity>& mask);
    void ColourMask(const Math::float4& colour);
    // The end of the mask's fade-out: cleared and hidden.
    void HideMask();
    void DropMaskQuads();

    int32_t _currentNumber = -1;
    Util::String _currentType;
    Util::Guid _currentTextId;
    Util::String _category;
    float _x = -1.0f;
    float _y = -1.0f;
    Util::String _tail;
    int32_t _messageCounter = -1;
    Util::Dictionary<Util::String, Ptr<BaseTextWindow>> _windows;
    // Per level: text id, position, tail and category.
    Util::Dictionary<Util::String, Util::Array<Util::String>> _savedMessages;
    bool _maskFadingIn = false;
    bool _maskFadingOut = false;
    float _maskTime = 0.0f;
    float _maskDuration = kMaskDurationSec;
    Util::Dictionary<Util::String, Ptr<W2D::W2DQuad>> _maskQuads;
};

CORVANE_REGISTER_CLASS(MessageManagerBase);
