#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "minigames/MiniGame.h"

#include <cstdint>

// A memory game: numbered lights ("active_" + n) show a random sequence one
// after another, and the player repeats it on the buttons ("button_" + n).
// Each sequence repeated right lights two more progress lights ("light_1" to
// "light_7", from both ends) and makes the next one a number longer; the
// fourth (of four numbers) wins. A wrong button blinks the warning lights
// ("wrong_1" to "wrong_7") and a fresh sequence of the same length follows.
class Sequence : public MiniGame {
    CORVANE_DECLARE_CLASS(Sequence);

public:
    static constexpr int32_t kWinningLength = 5;
    static constexpr int32_t kLights = 7;
    static constexpr double kStepSec = 1.0;
    static constexpr double kPressedFlashSec = 0.2;
    // The warning blink: on from the click, off, on again, off until the next show.
    static constexpr double kWrongOnSec = 0.6;
    static constexpr double kWrongOffSec = 0.2;
    static constexpr double kWrongPauseSec = 0.5;
    static constexpr const char* kButtonPrefix = "button_";
    static constexpr const char* kActivePrefix = "active_";
    static constexpr const char* kLightPrefix = "light_";
    static constexpr const char* kWrongPrefix = "wrong_";
    static constexpr const char* kActivatedSound = "mg2_crystal_activated";
    static constexpr const char* kCorrectSound = "mg2_crystal_global";
    static constexpr const char* kWrongSound = "mg2_crystal_wrong";

    Sequence();

    // Reads the row without the base set-up (no title or help text).
    void SetupFromRow(const Ptr<Db::Reader>& reader) override;
    // Running, then the first show; the game is not marked active.
    void Start() override;
    void OnFrame() override;
    void OnEnter() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // Puts every light out; the next entry shows a fresh sequence.
    void Save() override;
    void OnLeave() override;
    // The base's finish (the next save writes "completed"), then all lights out.
    void Finish() override;

    // Sorts the items by name into buttons, active lights and progress lights.
    void ClassifyEntities();
    // By Guid when it is valid, else by name; a missing entity is left alone.
    static void SetEntityVisible(const Util::Guid& guid, bool visible, const Util::String& name);
    void MakeSequence();
    void StartShowing();
    void UpdatePressedLight();
    void UpdateShowing();
    void CheckButton(const Util::Guid& button);
    void SetWrongLights(bool visible);
    void SwitchAllOff();
    bool IsWon() const { return _length == kWinningLength; }

    // 1 + trunc(7r) with r = draw / 32767, kept to 1..7: the last draw names
    // no light either.
    static int32_t NumberOf(int32_t draw);

    int32_t GetLength() const { return _length; }
    const Util::Array<int32_t>& GetSequence() const { return _sequence; }
    bool IsShowing() const { return _showing; }
    int32_t GetWrongStep() const { return _wrongStep; }
    const Util::Dictionary<Util::Guid, Util::String>& GetButtons() const { return _buttons; }
    const Util::Dictionary<Util::String, Util::Guid>& GetActives() const { return _actives; }
    const Util::Dictionary<Util::String, Util::Guid>& GetLights() const { return _lights; }

protected:
    ~Sequence() override;

private:
    // A light of the sorted items by its name; a name the level does not
    // supply is no entity.
    static void SetListedVisible(const Util::Dictionary<Util::String, Util::Guid>& listed, const Util::String& name,
                                 bool visible);
    void SetNumberShown(int32_t number, bool shown);
    // The two progress lights of the k-th right sequence: k and 8 - k.
    void ShowProgressPair(int32_t sequence);
    static Util::String Numbered(const char* prefix, int32_t number);
    static bool NameHolds(const Util::String& name, const char* part);
    static double Now();
    static void PlaySound(const char* name);

    Util::Array<Util::Guid> _items;
    Util::Dictionary<Util::String, Util::Guid> _actives;
    Util::Dictionary<Util::String, Util::Guid> _lights;
    Util::Dictionary<Util::Guid, Util::String> _buttons;
    bool _showing = false;
    int32_t _length = 1;
    Util::Array<int32_t> _sequence;
    int32_t _showIndex = 0;
    Util::String _lastPressed;
    double _stepTime = 0.0;
    // Flags beside the times: a game time of exactly 0 is a time too.
    bool _flashing = false;
    double _flashTime = 0.0;
    bool _classified = false;
    bool _reshowOnEnter = false;
    double _wrongTime = 0.0;
    int32_t _wrongStep = 0;
};

CORVANE_REGISTER_CLASS(Sequence);
