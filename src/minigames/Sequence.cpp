/*
 * Runs a repeat-the-lights game on two inputs, the frame tick and incoming messages. Start sorts
 * the level's items once and draws a random sequence; OnFrame then steps the show, the pressed
 * light's flash and the warning blink by comparing game time with stored start times. Clicks are
 * judged against the front of the shared number list, which shrinks with each right press. The
 * current length is the player's progress: it grows after each completed sequence and decides the
 * win.
 */
#include "minigames/Sequence.h"

#include "db/Reader.h"
#include "foundation/console/Console.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamePanel.h"
#include "platform/RuntimeRandom.h"

#include <algorithm>

CORVANE_IMPLEMENT_CLASS(Sequence, "SEQU", MiniGame);

Sequence::Sequence() = default;

Sequence::~Sequence() = default;

int32_t Sequence::NumberOf(int32_t draw) {
    // The top draw gives r = 1 and a product of 7, which the min brings down to 6, so the result
    // is 7 rather than 8. A draw of 0 gives 1.
    const float r = static_cast<float>(draw) / static_cast<float>(Platform::RuntimeRandom::kMax);
    return 1 + std::min(kLights - 1, static_cast<int32_t>(static_cast<float>(kLights) * r));
}

Util::String Sequence::Numbered(const char* prefix, int32_t number) {
    Util::String name(prefix);
    name.AppendInt(number);
    return name;
}

bool Sequence::NameHolds(const Util::String& name, const char* part) {
    return name.FindStringIndex(Util::String(part), 0) != -1;
}

double Sequence::Now() {
    return W2DGameFeature::PropertyCalls::TimeSec();
}

void Sequence::PlaySound(const char* name) {
    W2DGameFeature::PropertyCalls::PlayEffect(Util::String(name));
}

void Sequence::SetupFromRow(const Ptr<Db::Reader>& reader) {
    _guid = reader->GetGuid(Attr::Guid);
    _name = reader->GetString(Attr::Name);
    _state = StateFromString(reader->GetString(Attr::GameStatus));
    // A row without the items column leaves the list empty, so no button or light gets sorted in.
    _items = reader->HasAttr(Attr::Items) ? GuidsFromString(reader->GetString(Attr::Items)) : Util::Array<Util::Guid>();
    _level = reader->GetString(Attr::GameLevel);
    _loaded = true;
}

// Buttons are keyed by Guid because clicks carry one, while lights are keyed by name because their
// names are built from numbers. If a key comes twice, the first entry stays.
void Sequence::ClassifyEntities() {
    for (const Ptr<Game::Entity>& entity : MiniGamePanel::NamedItemsOf(_items)) {
        const Util::Guid& guid = entity->GetGuid(Attr::Guid);
        const Util::String& name = entity->GetString(Attr::Name);
        // The first pattern the name holds decides: "button_light" is a button.
        if (NameHolds(name, "button")) {
            if (!_buttons.Contains(guid)) {
                _buttons.Add(guid, name);
            }
        } else if (NameHolds(name, "active")) {
            if (!_actives.Contains(name)) {
                _actives.Add(name, guid);
            }
        } else if (NameHolds(name, "light")) {
            if (!_lights.Contains(name)) {
                _lights.Add(name, guid);
            }
        }
    }
}

void Sequence::SetEntityVisible(const Util::Guid& guid, bool visible, const Util::String& name) {
    // The warning lights take this path: they are not in the sorted dictionaries, so no Guid is
    // known for them.
    if (!guid.IsValid()) {
        W2DGameFeature::PropertyCalls::SendVisibilityByName(name, visible, false);
        return;
    }
    if (const Ptr<Game::Entity> entity = W2DGameFeature::PropertyCalls::FindEntity(guid); entity.IsValid()) {
        W2DGameFeature::PropertyCalls::SendVisibility(entity, guid, visible);
    }
}

void Sequence::SetListedVisible(const Util::Dictionary<Util::String, Util::Guid>& listed, const Util::String& name,
                                bool visible) {
    const int index = listed.FindIndex(name);
    if (index != -1) {
        SetEntityVisible(listed.ValueAtIndex(index), visible, name);
    }
}

void Sequence::SetNumberShown(int32_t number, bool shown) {
    SetListedVisible(_actives, Numbered(kActivePrefix, number), shown);
}

void Sequence::ShowProgressPair(int32_t sequence) {
    SetListedVisible(_lights, Numbered(kLightPrefix, sequence), true);
    SetListedVisible(_lights, Numbered(kLightPrefix, kLights + 1 - sequence), true);
}

void Sequence::MakeSequence() {
    // The list must start empty, since a wrong press can leave unplayed numbers in it.
    _sequence.Clear();
    Util::String line("\nnew sequence is: ");
    for (int32_t i = 0; i < _length; i++) {
        const int32_t number = NumberOf(Platform::RuntimeRandom::Next());
        _sequence.Append(number);
        line.AppendInt(number);
        line.Append(" ");
    }
    // The game's answer, for a developer: the log file keeps it, the
    // terminal shows it only when debug output is asked for.
    if (IO::Console::HasInstance()) {
        IO::Console::Instance()->DebugOut("%s", line.AsCharPtr());
    }
}

void Sequence::StartShowing() {
    MakeSequence();
    _showing = true;
    // Reading the first element is valid because the length starts at 1 and only grows. This first
    // light comes on without the sound that UpdateShowing plays for the later ones.
    SetNumberShown(_sequence[0], true);
    _showIndex = 0;
    _stepTime = Now();
}

void Sequence::Start() {
    _state = Running;
    // Starting again keeps the sorted items; OnLeave clears the flag together with the
    // dictionaries.
    if (!_classified) {
        ClassifyEntities();
    }
    StartShowing();
    _classified = true;
}

void Sequence::UpdatePressedLight() {
    if (_flashing && Now() - _flashTime >= kPressedFlashSec) {
        SetListedVisible(_actives, _lastPressed, false);
        _flashing = false;
        _flashTime = 0.0;
    }
}

// Each number stays lit for at least one second. With three numbers the lights change at about 0,
// 1 and 2 seconds, and at 3 the last goes out and clicks are accepted again.
void Sequence::UpdateShowing() {
    if (!_showing || Now() - _stepTime < kStepSec) {
        return;
    }
    SetNumberShown(_sequence[_showIndex], false);
    if (_showIndex == _sequence.Size() - 1) {
        _showing = false;
        _stepTime = 0.0;
        return;
    }
    _showIndex++;
    SetNumberShown(_sequence[_showIndex], true);
    _stepTime = Now();
    PlaySound(kActivatedSound);
}

void Sequence::OnFrame() {
    UpdatePressedLight();
    UpdateShowing();
    if (_wrongStep == 0) {
        return;
    }
    const double now = Now();
    // Each step is timed from the frame that ran the one before, so a slow frame delays the rest
    // instead of shortening it. After a wrong press at 0 the lights go off at about 0.6, on at 0.8
    // and off at 1.4, and a new show starts at 1.9.
    const double t = now - _wrongTime;
    // One step per frame at most.
    if (_wrongStep == 1 && t >= kWrongOnSec) {
        SetWrongLights(false);
        _wrongTime = now;
        _wrongStep = 2;
    } else if (_wrongStep == 2 && t >= kWrongOffSec) {
        SetWrongLights(true);
        _wrongTime = now;
        _wrongStep = 3;
    } else if (_wrongStep == 3 && t >= kWrongOnSec) {
        SetWrongLights(false);
        _wrongTime = now;
        _wrongStep = 4;
    } else if (_wrongStep == 4 && t >= kWrongPauseSec) {
        _wrongTime = 0.0;
        _wrongStep = 0;
        StartShowing();
    }
}

void Sequence::SetWrongLights(bool visible) {
    for (int32_t n = 1; n <= kLights; n++) {
        SetEntityVisible(Util::Guid(), visible, Numbered(kWrongPrefix, n));
    }
}

void Sequence::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        if (_showing) {
            return;
        }
        const Util::Guid& clicked = message.Cast<W2DInputFeature::Clicked>()->guid;
        const int index = _buttons.FindIndex(clicked);
        if (index == -1) {
            return;
        }
        // "button_3" lights "active_3"; a button without the "_" names no light.
        const Util::String& button = _buttons.ValueAtIndex(index);
        const int underscore = button.FindCharIndex('_', 0);
        if (underscore == -1) {
            return;
        }
        _lastPressed = Util::String("active") + button.ExtractToEnd(underscore);
        SetListedVisible(_actives, _lastPressed, true);
        _flashing = true;
        _flashTime = Now();
        CheckButton(clicked);
        // Tested after CheckButton because that call may just have raised the length to the
        // winning value.
        if (IsWon()) {
            Finish();
        }
    } else if (message->CheckId(W2DGameFeature::SkipClicked::MessageId)) {
        Finish();
    }
}

// The expected number is always at the front. With 3 and 5 left, "button_3" leaves 5, and
// "button_5" then empties the list and completes the sequence.
void Sequence::CheckButton(const Util::Guid& button) {
    const int index = _buttons.FindIndex(button);
    if (index == -1 || _sequence.IsEmpty()) {
        return;
    }
    if (_buttons.ValueAtIndex(index) == Numbered(kButtonPrefix, _sequence[0])) {
        _sequence.EraseIndex(0);
        if (!_sequence.IsEmpty()) {
            return;
        }
        // This must come before the length grows, because the finished length names the pair:
        // length 1 lights 1 and 7, length 4 lights only the middle light, 4.
        ShowProgressPair(_length);
        PlaySound(kCorrectSound);
        _length++;
        // At the winning length no new show starts, and HandleMessage finishes the game.
        if (_length != kWinningLength) {
            StartShowing();
        }
        return;
    }
    // The numbers left stay to be judged until the blink ends with a fresh show.
    _wrongTime = Now();
    _wrongStep = 1;
    SetWrongLights(true);
    PlaySound(kWrongSound);
}

void Sequence::OnEnter() {
    if (_reshowOnEnter) {
        SwitchAllOff();
        StartShowing();
        _reshowOnEnter = false;
    }
    // Relights the progress earned so far, after SwitchAllOff may have put it out. A length of 3
    // means two sequences done, so lights 1, 7, 2 and 6 come on.
    for (int32_t i = 1; i < _length; i++) {
        ShowProgressPair(i);
    }
}

void Sequence::SwitchAllOff() {
    for (int i = 0; i < _actives.Size(); i++) {
        SetEntityVisible(_actives.ValueAtIndex(i), false, _actives.KeyAtIndex(i));
    }
    for (int i = 0; i < _lights.Size(); i++) {
        SetEntityVisible(_lights.ValueAtIndex(i), false, _lights.KeyAtIndex(i));
    }
}

void Sequence::Finish() {
    // The base's finish marks the game for the next save, which writes
    // "completed": a won sequence is not running again after a restart.
    MiniGame::Finish();
    SwitchAllOff();
}

void Sequence::Save() {
    // The length is left alone, so the sequence drawn on the next entry is as long as the current
    // one.
    SwitchAllOff();
    _lastPressed = Util::String();
    _showIndex = 0;
    _flashing = false;
    _flashTime = 0.0;
    _stepTime = 0.0;
    _showing = false;
    _reshowOnEnter = true;
    MiniGame::Save();
}

void Sequence::OnLeave() {
    MiniGame::OnLeave();
    // Must run before the dictionaries are cleared, because it finds the lights through them.
    SwitchAllOff();
    _actives.Clear();
    _buttons.Clear();
    _lights.Clear();
    // Only SetupFromRow fills this list, so the row has to be read again before Start can sort
    // anything.
    _items.Clear();
    _classified = false;
    _showIndex = 0;
    _lastPressed = Util::String();
    _stepTime = 0.0;
    _flashing = false;
    _flashTime = 0.0;
    _showing = false;
    _reshowOnEnter = false;
}
