/*
 * Runs a dialogue line together with the portrait of its speaker. Show holds the game's input,
 * reads the speaker's name, side and keep flag out of the category text, finds the level entity
 * and sends it messages that reveal, raise and slide it in. Hide sends the opposite slide and
 * releases the input. The keep flag and the speaker's name outlive Hide, so the next line can tell
 * that its speaker already stands on screen.
 */
#include "views/NPCWindow.h"

#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputManager.h"
#include "managers/GameMessages.h"
#include "views/InterfaceManagerBase.h"
#include "w2d/PeepingManagerBase.h"
#include "w2d/W2DGraphicsMessages.h"

#include <cstring>

CORVANE_IMPLEMENT_CLASS(NPCWindow, "NPCW", HeroWindowBase);

namespace {
const char* const kCategoryKey = "category=";
constexpr float kScreenWidth = 1024.0f;

Ptr<Game::Entity> FindEntityNamed(const Util::String& name) {
    if (!EntityManager::HasInstance()) {
        return nullptr;
    }
    return EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, name), false);
}

void SendEscapeEnabled(bool enabled) {
    if (!InterfaceManagerBase::HasInstance()) {
        return;
    }
    Ptr<W2DGameFeature::SetEscape> message = W2DGameFeature::SetEscape::Create();
    message->enabled = enabled;
    InterfaceManagerBase::Instance()->HandleMessage(Ptr<Messaging::Message>(message.Get()));
}
} // namespace

NPCWindow::NPCWindow() = default;

NPCWindow::~NPCWindow() = default;

const Ptr<Game::Entity>& NPCWindow::GetSpeaker() const {
    return _speaker;
}

// Searches from the back, so the last match wins. With "a category=guard,right" the second part
// matches at 0, the prefix is 9 characters long, and "guard,right" is returned.
Util::String NPCWindow::SpeakerValue(const Util::String& category) {
    const Util::Array<Util::String> parts = category.Tokenize(" ", '"');
    for (int i = parts.Size() - 1; i >= 0; --i) {
        const int at = parts[i].FindStringIndex(kCategoryKey, 0);
        if (at != -1) {
            const int from = at + static_cast<int>(std::strlen(kCategoryKey));
            return parts[i].ExtractRange(from, parts[i].Length() - from);
        }
    }
    return Util::String();
}

void NPCWindow::LockScroll(bool locked) {
    // Without a parallax manager the escape menu is left alone too, on locking and on unlocking
    // alike.
    if (!PeepingManagerBase::HasInstance()) {
        return;
    }
    PeepingManagerBase::Instance()->SetScrollLocked(locked);
    // The escape menu is held with the scrolling.
    SendEscapeEnabled(!locked);
}

void NPCWindow::OnLoad() {
    if (!_speakerName.IsEmpty()) {
        // A failed lookup leaves the speaker as it was.
        if (const Ptr<Game::Entity> entity = FindEntityNamed(_speakerName)) {
            _speaker = entity;
        }
    }
}

void NPCWindow::Show() {
    LockScroll(true);
    SetWorldInputBlocked(true);
    const Util::String value = SpeakerValue(_category);
    if (!value.IsEmpty()) {
        const Util::Array<Util::String> fields = value.Tokenize(",", '"');
        // A value without a comma is the name alone, on the left.
        const Util::String name = fields.IsEmpty() ? value : fields[0];
        // An unknown name skips the portrait only; the text below is still shown.
        if (const Ptr<Game::Entity> entity = FindEntityNamed(name)) {
            _speaker = entity;
            // Must be compared before the name is overwritten in the next step.
            const bool changed = name != _speakerName;
            _speakerName = name;
            _side = fields.Size() >= 2 ? fields[1] : Util::String("left");
            // Here the keep flag is still the one of the previous line. After "guard,left,true", a
            // line "guard,left" finds the portrait in place and does not slide it in again;
            // another name does slide in.
            if (!_keepSpeaker || changed) {
                Ptr<W2DGraphicsFeature::SetVisibilityMsg> visibility = W2DGraphicsFeature::SetVisibilityMsg::Create();
                visibility->faded = true;
                visibility->visible = true;
                _speaker->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(visibility.Get()));
                Ptr<W2DGraphicsFeature::SetRenderPriority> priority = W2DGraphicsFeature::SetRenderPriority::Create();
                priority->guid = _speaker->GetGuid(Attr::Guid);
                priority->priority = kSpeakerPriority;
                _speaker->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(priority.Get()));
                SlideSpeaker(_side != "left", false);
            }
            // Set only after the test above has used the old value; from here on it decides
            // whether Hide sends this speaker away.
            _keepSpeaker = fields.Size() >= 3 ? fields[2].AsBool() : false;
        }
    }
    TextWindow::Show();
}

void NPCWindow::Hide() {
    SetWorldInputBlocked(false);
    // The slide has to start before the speaker is released further down, since SlideSpeaker does
    // nothing without one.
    if (_speaker && !_keepSpeaker) {
        SlideSpeaker(_side == "right", true);
    }
    TextWindow::Hide();
    LockScroll(false);
    _speaker = nullptr;
    // A kept speaker's name stays for the comparison in the next Show and for the lookup in
    // OnLoad.
    if (!_keepSpeaker) {
        _speakerName = Util::String();
    }
}

// Moves the portrait horizontally at its present height. For a width of 300 the right side runs
// between 1024 and 1024 - 300 - 40 = 684, the left side between -300 and 0; going out swaps start
// and end. Without a size the width counts as 0, so a left slide has no distance to cover.
void NPCWindow::SlideSpeaker(bool right, bool out) {
    if (!_speaker) {
        return;
    }
    const float y = _speaker->HasAttr(Attr::Transform) ? _speaker->GetMatrix44(Attr::Transform).row(3).y() : 0.0f;
    const float w = _speaker->HasAttr(Attr::NormalSize) ? _speaker->GetFloat4(Attr::NormalSize).x() : 0.0f;
    const Math::float2 offScreen = right ? Math::float2(kScreenWidth, y) : Math::float2(-w, y);
    const Math::float2 onScreen = right ? Math::float2(kScreenWidth - w - kRightMargin, y) : Math::float2(0.0f, y);
    Ptr<W2DGraphicsFeature::SetPosition> move = W2DGraphicsFeature::SetPosition::Create();
    move->start = out ? onScreen : offScreen;
    move->end = out ? offScreen : onScreen;
    move->duration = kSpeakerSlideSec;
    move->isCurve = false;
    move->animationKey.Generate();
    _speaker->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(move.Get()));
}
