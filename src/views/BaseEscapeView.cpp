/*
 * Drives the menu laid over a play level: activation sets up the layers and leaves it hidden, Show
 * and Hide switch it, and HandleMessage turns a button press into its action. Show and Hide work
 * as a pair around two things outside the view, the scene's input and the scroll lock, and _shown
 * tells whether there is a saved lock to give back. A press does not call Hide itself but sends
 * SetEscapeWindow to the interface manager.
 */
#include "views/BaseEscapeView.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "ui/Element.h"
#include "ui/UIEvent.h"
#include "views/InterfaceManagerBase.h"
#include "w2d/PeepingManagerBase.h"

CORVANE_IMPLEMENT_CLASS(BaseEscapeView, "ESCP", ViewContainer);

BaseEscapeView::BaseEscapeView() = default;

BaseEscapeView::~BaseEscapeView() = default;

void BaseEscapeView::OnActivate() {
    ViewContainer::OnActivate();
    DimmedBackground::AdoptWindows(*this, kWindowOrder);
    _background.Create(kBackgroundOrder);
    for (const char* name : kButtons) {
        const Ptr<Element> button = DimmedBackground::RequireElement(*this, name);
        button->SetLayer(kButtonOrder);
        // The label is a child with a layer of its own, and has to lie above its button: 1970000
        // against 1961000.
        const Ptr<Element> text = button->FindChild("text");
        if (!text.IsValid()) {
            Core::Error("BaseEscapeView: layout '%s' has no element 'text' in '%s'!", GetLayoutFile().AsCharPtr(),
                        name);
        }
        text->SetLayer(kButtonTextOrder);
    }
    Hide();
}

void BaseEscapeView::OnDeactivate() {
    ViewContainer::OnDeactivate();
    _background.Drop();
    _shown = false;
}

void BaseEscapeView::Show() {
    if (_shown) {
        return;
    }
    // The lock found here is read before it is overwritten; Hide puts that value back, so
    // scrolling that was already locked stays locked after the menu closes.
    if (PeepingManagerBase* peeping = PeepingManagerBase::Instance()) {
        _savedScrollLock = peeping->IsScrollLocked();
        peeping->SetScrollLocked(true);
    }
    ViewContainer::Show();
    DimmedBackground::SetSceneInput(false);
    _shown = true;
    _background.Attach();
}

void BaseEscapeView::Hide() {
    ViewContainer::Hide();
    DimmedBackground::SetSceneInput(true);
    // Only a menu that was up locked the scrolling: hiding one that was not
    // (as activation does) must not unlock what another screen locked.
    if (_shown) {
        if (PeepingManagerBase* peeping = PeepingManagerBase::Instance()) {
            peeping->SetScrollLocked(_savedScrollLock);
        }
    }
    _shown = false;
    _background.Remove();
}

void BaseEscapeView::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(UIEvent::MessageId)) {
        return;
    }
    const UIEvent& event = *message.Cast<UIEvent>();
    // Presses of other mouse buttons, other event types and events without an element end here.
    if (event.GetType() != UIEvent::kButtonDown || event.GetButton() != 0 || !event.GetElement().IsValid()) {
        return;
    }
    const Util::String& name = event.GetElement()->GetName();
    if (name != "back" && name != "options" && name != "quit") {
        return;
    }
    // The close request goes out before the action, so it precedes the options window. "back"
    // needs nothing more than this.
    InterfaceManagerBase* interfaces = InterfaceManagerBase::Instance();
    if (interfaces != nullptr) {
        Ptr<W2DGameFeature::SetEscapeWindow> close = W2DGameFeature::SetEscapeWindow::Create();
        close->show = false;
        interfaces->HandleMessage(close.Cast<Messaging::Message>());
    }
    if (name == "options") {
        if (interfaces != nullptr) {
            interfaces->ShowOptions();
        }
    } else if (name == "quit") {
        if (BaseGameFeatureUnit* unit = BaseGameFeatureUnit::Instance()) {
            unit->SetNextLevel(kQuitLevel);
        }
    }
    if (SoundManager* sounds = SoundManager::Instance()) {
        Ptr<W2DGameFeature::StartEffect> click = W2DGameFeature::StartEffect::Create();
        click->sound = kClickSound;
        sounds->HandleMessage(click.Cast<Messaging::Message>());
    }
}
