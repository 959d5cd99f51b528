#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "game/EntityLoader.h"
#include "game/UserProfile.h"

// Holds the current player profile (chosen when it opens) and the entity
// loaders, and runs a level load. A thread-local singleton of the main
// thread, made by the base game feature unit.
class LoaderServer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(LoaderServer);
    CORVANE_DECLARE_SINGLETON(LoaderServer);

public:
    LoaderServer();

    // Chooses the profile; always true.
    virtual bool Open();
    // Saves the current profile's file and drops the loaders.
    virtual void Close();
    virtual Ptr<UserProfile> CreateUserProfile();
    virtual bool LoadLevel(const Util::String& level);

    // The first profile, by sorted folder name, that loads and is the
    // default; else "player_1", loaded when its file reads. Every profile
    // this process cannot open is passed over with a warning and a notice
    // naming its folder (PlayerFiles::PassOver); when it is
    // "player_1" and no default was found, the process ends in plain words
    // (exit code 3, no crash report), its files left as they are; so it does
    // at once when it cannot enter the profiles root.
    Ptr<UserProfile> ChooseProfile();
    void AttachLoader(const Ptr<EntityLoaderBase>& loader);
    void RemoveLoader(const Ptr<EntityLoaderBase>& loader);
    void RemoveAllLoaders();
    void NotifyLoaders(const Util::Array<Util::String>& activeLayers);

    const Ptr<UserProfile>& GetUserProfile() const { return _userProfile; }
    void SetUserProfile(const Ptr<UserProfile>& profile) { _userProfile = profile; }
    bool IsOpen() const { return _isOpen; }

protected:
    ~LoaderServer() override;

private:
    bool _isOpen = false;
    Ptr<UserProfile> _userProfile;
    Util::Array<Ptr<EntityLoaderBase>> _loaders;
};

CORVANE_REGISTER_CLASS(LoaderServer);
