#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/math/float2.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

#include <cstdint>
#include <functional>

// Shows the game's text messages in message windows, one window per window
// type, and numbers every message it opens: a caller that waits for its
// message keeps the number and asks CanShowMessage with it.
// The message shown in each level survives a save in the global
// CurrentShowingMessageId and comes back when its level loads again.
// TODO: the windows from "windows.xml", the mouse and the character mask
// come with the message windows; until then a window type is known once
// AddWindowType names it, and the text's window type comes from the
// textWindowType hook, else from the texts manager (neither: "NotSet",
// never shown).
class MessageManagerBase : public Game::Manager {
    CORVANE_DECLARE_CLASS(MessageManagerBase);
    CORVANE_DECLARE_SINGLETON(MessageManagerBase)

public:
    MessageManagerBase();

    // The text's window type; unset, the texts manager's is asked.
    std::function<Util::String(const Util::Guid& textId)> textWindowType;

    // The message's number, or -1 (nothing shown) when the text is the one
    // shown already or its window type has no window.
    virtual int32_t ShowMessage(const Util::Guid& textId, float x, float y, const Util::String& tail,
                                const Util::String& category);
    // True when no message was opened yet or a message after the number was.
    virtual bool CanShowMessage(int32_t number) const;
    // Whether the message windows take the mouse (display pixels); click is
    // true when the left button went down this frame. No window takes it yet.
    virtual bool HandleMouse(const Math::float2& mouse, bool click);
    // Opens the window the text names after the delay; -1 (nothing opened)
    // until the message windows exist.
    virtual int32_t OpenMessageWindow(const Util::Guid& textId, float delaySec);
    // Closes the shown message's window; nothing when none is shown.
    void CloseCurrentWindow();
    // W2DGameFeature::CloseTutor closes the shown message when its window is
    // the "Tutorial" one; every message then goes to the attached ports.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnDeactivate() override;
    // Records the level's shown message with those of the other levels and
    // closes it at once.
    void OnSave() override;
    // Re-reads the records and shows the current level's again.
    void OnLoad() override;
    // A new player's world carries no messages of the last one.
    void OnReset() override;

    void AddWindowType(const Util::String& type);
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
    void SaveShownMessages();
    void LoadShownMessages();

    int32_t _currentNumber = -1;
    Util::String _currentType;
    Util::Guid _currentTextId;
    Util::String _category;
    float _x = -1.0f;
    float _y = -1.0f;
    Util::String _tail;
    int32_t _messageCounter = -1;
    Util::Array<Util::String> _windowTypes;
    // Per level: text id, position, tail and category.
    Util::Dictionary<Util::String, Util::Array<Util::String>> _savedMessages;
};

CORVANE_REGISTER_CLASS(MessageManagerBase);
