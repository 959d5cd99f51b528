/*
 * Keeps the player profile and the list of entity loaders between opening and closing, and passes
 * a level load on to both sides. LoadLevel goes through LevelLoader, which comes back to
 * NotifyLoaders with the active layers, so loaders must be attached before a level is loaded.
 */
#include "game/LoaderServer.h"

#include "foundation/core/Debug.h"
#include "game/LevelLoader.h"
#include "game/PlayerFiles.h"

CORVANE_IMPLEMENT_CLASS(LoaderServer, "LOSV", Core::RefCounted);

LoaderServer::LoaderServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

LoaderServer::~LoaderServer() {
    CORVANE_DESTRUCT_SINGLETON;
    _loaders.Clear();
    _userProfile = nullptr;
}

bool LoaderServer::Open() {
    _userProfile = ChooseProfile();
    _isOpen = true;
    return true;
}

// Saves only when a profile is set. The profile itself stays referenced after closing, until it is
// replaced or the server is destroyed.
void LoaderServer::Close() {
    if (_userProfile.IsValid()) {
        _userProfile->Save();
    }
    RemoveAllLoaders();
    _isOpen = false;
}

Ptr<UserProfile> LoaderServer::CreateUserProfile() {
    return UserProfile::Create();
}

bool LoaderServer::LoadLevel(const Util::String& level) {
    Core::Printf("LoaderServer::LoadLevel %s\n", level.AsCharPtr());
    return LevelLoader::Load(level);
}

Ptr<UserProfile> LoaderServer::ChooseProfile() {
    // It hides every player: none may be passed over, nor written over.
    const Util::String root = UserProfile::GetProfilesRoot();
    const Util::String why = UserProfile::WhyCannotEnter(root);
    if (!why.IsEmpty()) {
        Core::ConditionError("%s", UserProfile::CannotOpenWords("players' folder", root, "entered", why).AsCharPtr());
    }
    // Every player passed over is named, also those listed after the one
    // chosen: only looked at, as a load would set a damaged profile aside.
    Ptr<UserProfile> chosen;
    Util::Array<Ptr<UserProfile>> passedOver;
    for (const Util::String& name : UserProfile::ListProfiles()) {
        Ptr<UserProfile> profile = CreateUserProfile();
        profile->SetName(name);
        // With a, b and c listed and b the first default, a and b are loaded but c is only
        // examined. A profile that opens without being the default is skipped silently.
        if (chosen.IsValid()) {
            profile->FindCannotOpen();
        } else if (profile->Load(Util::String()) && profile->IsDefault()) {
            chosen = profile;
        }
        if (!profile->GetCannotOpen().IsEmpty()) {
            passedOver.Append(profile);
        }
    }
    if (!chosen.IsValid()) {
        chosen = CreateUserProfile();
        chosen->SetName("player_1");
        chosen->Load(Util::String());
        // The start would write a new game over that player's files.
        if (!chosen->GetCannotOpen().IsEmpty()) {
            Core::ConditionError("%s", chosen->GetCannotOpen().AsCharPtr());
        }
    }
    // Reached only once a profile is settled, so a start that ends above files no notices.
    for (const Ptr<UserProfile>& profile : passedOver) {
        Core::Warning("%s\n", profile->GetCannotOpen().AsCharPtr());
        PlayerFiles::PassOver(profile->GetProfilePath());
    }
    return chosen;
}

void LoaderServer::AttachLoader(const Ptr<EntityLoaderBase>& loader) {
    _loaders.Append(loader);
}

// An unknown loader is ignored. AttachLoader does not check for duplicates, and one call here
// removes one entry.
void LoaderServer::RemoveLoader(const Ptr<EntityLoaderBase>& loader) {
    const int index = _loaders.FindIndex(loader);
    if (index >= 0) {
        _loaders.EraseIndex(index);
    }
}

void LoaderServer::RemoveAllLoaders() {
    _loaders.Clear();
}

void LoaderServer::NotifyLoaders(const Util::Array<Util::String>& activeLayers) {
    // The size is read on each pass, so a loader attached during another's Load is still called in
    // this round.
    for (int i = 0; i < _loaders.Size(); i++) {
        _loaders[i]->Load(activeLayers);
    }
}
