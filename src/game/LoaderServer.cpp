#include "game/LoaderServer.h"

#include "foundation/core/Debug.h"
#include "game/LevelLoader.h"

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
    for (const Util::String& name : UserProfile::ListProfiles()) {
        Ptr<UserProfile> profile = CreateUserProfile();
        profile->SetName(name);
        if (profile->Load(Util::String()) && profile->IsDefault()) {
            return profile;
        }
    }
    Ptr<UserProfile> fallback = CreateUserProfile();
    fallback->SetName("player_1");
    fallback->Load(Util::String());
    return fallback;
}

void LoaderServer::AttachLoader(const Ptr<EntityLoaderBase>& loader) {
    _loaders.Append(loader);
}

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
    for (int i = 0; i < _loaders.Size(); i++) {
        _loaders[i]->Load(activeLayers);
    }
}
