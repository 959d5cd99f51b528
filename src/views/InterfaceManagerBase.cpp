#include "views/InterfaceManagerBase.h"

#include "game/InterfaceSeams.h"
#include "managers/GameMessages.h"
#include "views/BaseLoadingView.h"

CORVANE_IMPLEMENT_CLASS(InterfaceManagerBase, "INMB", Game::Manager);

InterfaceManagerBase::InterfaceManagerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

InterfaceManagerBase::~InterfaceManagerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

void InterfaceManagerBase::HandleMessage(const Ptr<Messaging::Message>& message) {
    for (int i = 0; i < _views.Size(); i++) {
        _views.ValueAtIndex(i)->HandleMessage(message);
    }
}

void InterfaceManagerBase::OnActivate() {
    Game::Manager::OnActivate();
    CreateViews();
    for (int i = 0; i < _views.Size(); i++) {
        _views.ValueAtIndex(i)->OnActivate();
    }
    Game::InterfaceSeams& seams = Game::Interface();
    seams.showLoadScreen = [this](const Util::String& mode, const Util::String& level) {
        Ptr<W2DGameFeature::ShowLoadScreen> message = W2DGameFeature::ShowLoadScreen::Create();
        message->mode = mode;
        message->level = level;
        HandleMessage(message.Cast<Messaging::Message>());
    };
    seams.isReadyForLevelSwitch = [this] { return IsReadyForLevelSwitch(); };
    seams.isLoadScreenActive = [this] { return IsLoadScreenActive(); };
}

void InterfaceManagerBase::OnDeactivate() {
    Game::Interface() = Game::InterfaceSeams();
    Game::Manager::OnDeactivate();
    for (int i = 0; i < _views.Size(); i++) {
        _views.ValueAtIndex(i)->OnDeactivate();
    }
    _views.Clear();
    _loadingView = nullptr;
}

void InterfaceManagerBase::OnFrame() {
    if (_loadingView.IsValid()) {
        _loadingView->OnFrame();
    }
}

void InterfaceManagerBase::OnSave() {
    for (int i = 0; i < _views.Size(); i++) {
        _views.ValueAtIndex(i)->OnSave();
    }
}

void InterfaceManagerBase::OnReset() {
    for (int i = 0; i < _views.Size(); i++) {
        _views.ValueAtIndex(i)->OnReset();
    }
}

void InterfaceManagerBase::AddView(int32_t type, const Ptr<ViewContainer>& view) {
    const int index = _views.FindIndex(type);
    if (index >= 0) {
        _views.ValueAtIndex(index) = view;
    } else {
        _views.Add(type, view);
    }
    if (type == kLoadingInterface) {
        _loadingView = view.Cast<BaseLoadingView>();
    }
}

bool InterfaceManagerBase::IsLoadScreenActive() const {
    return _loadingView.IsValid() && _loadingView->IsLoadScreenActive();
}

bool InterfaceManagerBase::IsReadyForLevelSwitch() const {
    return !_loadingView.IsValid() || _loadingView->IsReadyForLevelSwitch();
}
