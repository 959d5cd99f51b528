#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "minigames/MiniGame.h"

#include <cstdint>

class Element;
class Window;

// A rotation puzzle: every part of the lock is a scene entity that stands at
// one of four quarter turns, and a click on it turns it a quarter further.
// The lock opens when every part stands at 0. The parts are drawn as UI
// elements from their models over the play screen's "buttons" window, which
// is reduced while the lock is played; clicks pass through them to the
// entities below, which take clicks only while their elements are shown.
// The rotations are the row's "ItemsState".
class Lock : public MiniGame {
    CORVANE_DECLARE_CLASS(Lock);

public:
    static constexpr int32_t kTurns = 4;
    static constexpr float kQuarterTurnDegrees = 90.0f;
    static constexpr int kPartLayer = 200000;
    static constexpr const char* kButtonsWindow = "buttons";

    Lock();

    // Reads the row without the base set-up; a lock without saved rotations
    // draws each part's start from the runtime generator.
    void SetupFromRow(const Ptr<Db::Reader>& reader) override;
    void Start() override;
    void OnEnter() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void Finish() override;
    void Complete() override;
    // Writes the rotations, then takes the parts down and gives the play screen back.
    void Save() override;
    void OnLeave() override;

    // "guid;n;guid;n...": a pair with no valid Guid or without its number is
    // dropped, a number that is not one reads as 0, and every number is
    // taken modulo 4 so that any saved value can still reach 0.
    void ParseRotations(const Util::String& text);
    Util::String RotationsToString() const;
    // Builds the part's element from its entity's model and attaches it to
    // the "buttons" window; a part with an element keeps it.
    void CreatePartElement(const Util::Guid& part);
    // The element's angle is n quarter turns; n may be 4 (drawn at 360).
    void SetPartRotation(const Util::Guid& part, int32_t quarterTurns);
    // True when every part stands at 0, also with no parts.
    bool IsSolved() const;
    void RemoveParts();
    // On: lights, scrolling and the bar's inventory, parts and task buttons
    // as usual; off: all locked or hidden.
    void SetPlayScreenMode(bool on);

    // 1 + trunc(2r) with r = draw / 32767: 1 or 2, and 3 only for 32767.
    static int32_t StartRotationOf(int32_t draw);
    // Any integer into 0..3, negative ones too.
    static int32_t WrapRotation(int64_t rotation);

    const Util::Array<Util::Guid>& GetItems() const { return _items; }
    const Util::Dictionary<Util::Guid, int32_t>& GetRotations() const { return _rotations; }
    const Util::Dictionary<Util::Guid, Ptr<Element>>& GetPartElements() const { return _partElements; }

protected:
    ~Lock() override;

private:
    // The play screen's "buttons" window, or null outside the play screen.
    static Ptr<Window> FindButtonsWindow();
    static void ShowPlayScreenElements(bool shown);
    void ShowParts();
    // The part entity's W2DEnabled: on while its element is shown.
    static void EnablePartEntity(const Util::Guid& part, bool enabled);

    Util::Array<Util::Guid> _items;
    Util::Dictionary<Util::Guid, int32_t> _rotations;
    Util::Dictionary<Util::Guid, Ptr<Element>> _partElements;
};

CORVANE_REGISTER_CLASS(Lock);
