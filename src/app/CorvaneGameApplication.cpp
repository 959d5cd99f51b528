#include "app/CorvaneGameApplication.h"

CorvaneGameApplication::~CorvaneGameApplication() {
    if (IsOpen()) {
        Close();
    }
}

void CorvaneGameApplication::SetupStateHandlers() {}

void CorvaneGameApplication::SetupGameFeatures() {
    App::GameApplication::SetupGameFeatures();
}

void CorvaneGameApplication::CleanupGameFeatures() {
    App::GameApplication::CleanupGameFeatures();
}
