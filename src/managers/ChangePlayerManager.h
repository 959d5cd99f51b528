#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

class UserProfile;
namespace Audio {
class SetVolumeByCategory;
}

// Keeps the player profiles, the folders "player_<n>" below the profiles
// root: lists them for the player chooser, creates, selects and deletes
// them, hands out free numbers, answers the current player's nickname and
// number, tests typed text against the nickname alphabet and applies the
// current player's volumes. A change of player saves the old world, resets
// every game manager and starts or continues the new player's world behind
// the loading screen.
//
// Folder names are only ever made from numbers here, never from a nickname;
// folders not named "player_" and a decimal number are neither listed,
// overwritten nor deleted.
class ChangePlayerManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(ChangePlayerManager);
    CORVANE_DECLARE_SINGLETON(ChangePlayerManager)

public:
    static constexpr int kMaxProfiles = 6;
    static constexpr const char* kLanguage = "en";
    static constexpr float kDefaultVolume = 0.5f;
    static constexpr float kMutedVolume = 0.03f;
    // config.xml's section of the sliders' defaults.
    static constexpr const char* kConfigDefaults = "default";
    // Audio categories of the volume messages.
    static constexpr int kMusicCategory = 0;
    static constexpr int kSoundCategory = 1;
    static constexpr int kAmbientCategory = 2;

    ChangePlayerManager();

    // Fills the alphabet, then applies the current player's volumes.
    void OnActivate() override;
    void OnDeactivate() override;

    // Profile number to nickname of every listed profile that loads and has a
    // "nickname_index" matching its folder (empty name when it has none).
    Util::Dictionary<int, Util::String> GetProfiles() const;
    // The numbers of the folders "player_<n>" as text, in listing order.
    Util::Array<Util::String> GetProfileIds() const;
    // The lowest number 1 to 6 no listed profile holds (by its index, or by
    // its folder when it carries a nickname or cannot be opened at all); -1
    // when all are held.
    int GetFreeProfileIndex() const;
    int GetCurrentProfileIndex() const;
    Util::String GetCurrentNickname() const;
    // The text (Windows-1252 bytes, as the keyboard types them) holds at
    // least one character a nickname may have.
    bool HasNicknameCharacter(const Util::String& text) const;
    bool IsNicknameCharacter(unsigned char character) const;

    // Makes profile n current under the nickname (UTF-8). Refused, with a
    // warning, for a number below 1, a folder that holds a named player or
    // one the game cannot open.
    bool CreateProfile(int n, const Util::String& nickname);
    // Makes the saved profile n current; nothing for the current one or one
    // whose file does not load.
    void SelectProfile(int n);
    // Deletes profile n's files and folder. True at once for -1; false, with
    // nothing deleted, for the current player or a number without a listed
    // folder.
    bool DeleteProfile(int n);
    // Sends the current player's sound, ambient and music volumes, without
    // waiting; nothing without an open audio interface.
    void ApplyVolumes();
    // Those three messages, in sending order, each at its SliderVolume;
    // muted at 0.03 or less.
    static Util::Array<Ptr<Audio::SetVolumeByCategory>> MakeVolumeMessages();
    // The volume of a slider ("music_slide", "sound_slide", "ambient_slide")
    // as the player hears it and the options screen shows it: the profile's
    // own value when it holds one (fromProfile then true), else config.xml's
    // default for it, else 0.5. The profile may be null.
    static float SliderVolume(const UserProfile* profile, const char* slider, bool* fromProfile = nullptr);

    // "player_" and the number.
    static Util::String ProfileName(int n);
    // The number of a folder "player_<digits>"; -1 for any other name.
    static int ProfileNumber(const Util::String& folder);

    const Util::Dictionary<Util::String, Util::String>& GetAllowedCharacters() const { return _allowedCharacters; }

protected:
    ~ChangePlayerManager() override;

private:
    struct ListedProfile {
        int number = -1;
        Ptr<UserProfile> profile;
    };
    // Every numbered folder's profile, loaded (or not, when its file is missing).
    Util::Array<ListedProfile> ListNumberedProfiles() const;
    Ptr<UserProfile> LoadProfile(int n) const;
    static Ptr<UserProfile> CurrentProfile();
    // Old world saved, managers reset, the new player's world started or
    // continued, all behind the loading screen.
    static void ReloadWorld(bool newGame);

    Util::Dictionary<Util::String, Util::String> _allowedCharacters;
};

CORVANE_REGISTER_CLASS(ChangePlayerManager);
