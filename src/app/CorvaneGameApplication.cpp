/*
 * Turns the command line into the game's start state and lends the levels manager two questions
 * about input and messages. CheckOptions is the shared gate: main calls it before the application
 * exists, and SetupStateHandlers calls it again before using the level name. The probes are set
 * after the base class's features and cleared before them.
 */
#include "app/CorvaneGameApplication.h"

#include "app/GameStateHandler.h"
#include "gameplay/W2DInputManager.h"
#include "io/PathComponent.h"
#include "managers/LevelsManager.h"
#include "views/MessageManager.h"

CorvaneGameApplication::~CorvaneGameApplication() {
    // Closing here still reaches this class's overrides; in the base destructor virtual calls no
    // longer would.
    if (IsOpen()) {
        Close();
    }
}

bool CorvaneGameApplication::CheckOptions(const Util::CommandLineArgs& args, Util::String& error) {
    if (!args.HasArg("-level")) {
        return true;
    }
    const int index = args.FindArg("-level");
    // With "-level" as the last argument, index + 1 equals the count and no name is read.
    if (index + 1 >= args.GetNumArgs() || !IO::PathComponent::IsSafe(args.GetArg(index + 1))) {
        error = "-level needs a level name that is a plain file name";
        return false;
    }
    return true;
}

void CorvaneGameApplication::SetupStateHandlers() {
    Ptr<BaseGameFeature::GameStateHandler> handler = BaseGameFeature::GameStateHandler::Create();
    const Util::CommandLineArgs& args = GetCmdLineArgs();
    Util::String error;
    if (args.HasArg("-level") && CheckOptions(args, error)) {
        handler->SetSetupMode(BaseGameFeature::GameStateHandler::StartLevel);
        handler->SetLevelName(args.GetArg(args.FindArg("-level") + 1));
    } else {
        handler->SetSetupMode(BaseGameFeature::GameStateHandler::LoadGame);
    }
    handler->SetName("GameState");
    AddStateHandler(handler.Cast<App::StateHandler>());
    RequestState("GameState");
}

void CorvaneGameApplication::SetupGameFeatures() {
    App::GameApplication::SetupGameFeatures();
    LevelsManager::Probes& probes = LevelsManager::GetProbes();
    // HasInstance comes first, so the answer is false while no input manager exists.
    probes.lastPressMissed = [] { return W2DInputManager::HasInstance() && W2DInputManager::Instance()->lastPressEmpty; };
    probes.messageShown = [] {
        return MessageManager::HasInstance() && MessageManager::Instance()->GetCurrentTextId().IsValid();
    };
}

void CorvaneGameApplication::CleanupGameFeatures() {
    LevelsManager::GetProbes() = LevelsManager::Probes();
    App::GameApplication::CleanupGameFeatures();
}
