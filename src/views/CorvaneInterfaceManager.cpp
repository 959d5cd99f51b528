#include "views/CorvaneInterfaceManager.h"

#include "views/BaseLoadingView.h"

CORVANE_IMPLEMENT_CLASS(CorvaneInterfaceManager, "CINM", InterfaceManagerBase);

CorvaneInterfaceManager::CorvaneInterfaceManager() = default;

CorvaneInterfaceManager::~CorvaneInterfaceManager() = default;

void CorvaneInterfaceManager::CreateViews() {
    Ptr<BaseLoadingView> loading = BaseLoadingView::Create();
    loading->SetLayoutFile("levelswitch.xml");
    AddView(kLoadingInterface, loading.Cast<ViewContainer>());
    InterfaceManagerBase::CreateViews();
}
