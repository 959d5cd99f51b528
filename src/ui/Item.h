#pragma once

#include "foundation/math/float2.h"
#include "foundation/util/Guid.h"
#include "ui/Element.h"

// An inventory item on the play screen: a picture the player picks up with a
// left click (the UI manager carries it on the cursor) and that flies back to
// its place in the panel when the UI manager lets go of it. It tells the game
// of the click and of the end of the drag through the hidden-object input's
// messages, and the play screen of the pick-up and the put-back.
class Item : public Element {
    CORVANE_DECLARE_CLASS(Item);

public:
    static constexpr float kReturnFlightSec = 0.4f;

    Item();

    static void RegisterWithElementFactory();

    // The return flight's step, then the element's own update.
    void Update() override;
    // While the item can be picked up: announces the click and tells the play
    // screen. An item on its way home is taken again where it is.
    void OnButton0Down(const Math::float2& position) override;

    // Called by the UI manager when it puts the item back: the flight home starts
    // at the next update.
    void ReturnHome();

    const Util::Guid& GetGuid() const { return _guid; }
    void SetGuid(const Util::Guid& guid) { _guid = guid; }
    // Pixels: the centre the item flies back to.
    void SetHomePosition(const Math::float2& position) { _homePosition = position; }
    const Math::float2& GetHomePosition() const { return _homePosition; }
    bool IsReturning() const { return _returning; }
    // False from the drop until the frame after the flight home ended.
    bool IsAtHome() const { return _atHome; }
    bool IsFlying() const { return _flying; }

protected:
    ~Item() override;

private:
    // Hands the message (when the game made one) to the UI manager's dispatcher.
    static void PostToUI(const Ptr<Messaging::Message>& message);

    Util::Guid _guid;
    Math::float2 _homePosition;
    bool _returning = false;
    bool _atHome = true;
    bool _flying = false;
};

CORVANE_REGISTER_CLASS(Item);
