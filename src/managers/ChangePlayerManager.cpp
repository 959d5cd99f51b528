/*
 * Turns numbered folders into player profiles and moves the game from one player to another.
 * Listing, the search for a free number and deletion start from the folder names, which
 * ProfileNumber parses and ProfileName builds. CreateProfile and SelectProfile share a pattern:
 * refuse unfit targets, move the "default" mark from the old profile to the new one, hand the new
 * one to LoaderServer, reload the world if needed, then send the volumes. LoaderServer holds the
 * current profile, so SetUserProfile must come before ApplyVolumes, which reads it back through
 * CurrentProfile.
 */
#include "managers/ChangePlayerManager.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"
#include "game/InterfaceSeams.h"
#include "game/LoaderServer.h"
#include "game/UserProfile.h"
#include "game/W2DGameFeatureUnit.h"
#include "io/IoServer.h"
#include "io/URI.h"
#include "managers/ConfigManager.h"
#include "render/coreaudio/SetVolumeByCategory.h"
#include "render/coreaudio/Win32AudioInterface.h"

#include <utility>

CORVANE_IMPLEMENT_CLASS(ChangePlayerManager, "CHAN", Game::Manager);

namespace {

constexpr const char* kChangePlayerPrefix = "player_";
constexpr int kChangePlayerPrefixLength = 7;
// Longer numbers could not be a profile of ours and would overflow.
constexpr int kChangePlayerMaxDigits = 6;

// A space, the capitals and the accented letters, as Windows-1252 bytes; the
// lower-case copy is appended at activation.
const unsigned char kChangePlayerAlphabet[] = {
    ' ',  'A',  'B',  'C',  'D',  'E',  'F',  'G',  'H',  'I',  'J',  'K',  'L',  'M',  'N',  'O',  'P',
    'Q',  'R',  'S',  'T',  'U',  'V',  'W',  'X',  'Y',  'Z',  0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6,
    0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7,
    0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xC9, 0xF6, 0xF3, 0xEA, 0xE5, 0xED, 0xE3, 0xF8, 0xF9,
    0xE7, 0xF5, 0xFA, 0xF4, 0xFB, 0xFC, 0xE1, 0xE2, 0xE0, 0xEF, 0xF0, 0xEE, 0xEB, 0xE4, 0xE6, 0xFD, 0xFF,
    0xF7, 0xF1, 0xEC, 0xE8, 0xF2, 0xE9, 0xF6, 0xF3, 0xEA, 0xE5, 0xED, 0xE3, 0xF8, 0xF9, 0xE7, 0xF5, 0xF4,
    0xB3, 0xE2, 0xE0, 0xEF, 0xF0, 0xEE, 0xEB, 0xEB, 0xE6, 0xE4, 0xE4, 0xE6, 0xFF, 0xF7, 0xF1, 0xEC, 0xE8,
};
static_assert(sizeof(kChangePlayerAlphabet) == 119, "the nickname alphabet has 119 bytes before its lower case");

void ChangePlayerShowLoadScreen(const char* mode) {
    const Game::InterfaceSeams& seams = Game::Interface();
    if (seams.showLoadScreen) {
        seams.showLoadScreen(mode, Util::String());
    }
}

} // namespace

ChangePlayerManager::ChangePlayerManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

ChangePlayerManager::~ChangePlayerManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void ChangePlayerManager::OnActivate() {
    Game::Manager::OnActivate();
    Util::String alphabet;
    alphabet.AppendRange(reinterpret_cast<const char*>(kChangePlayerAlphabet), sizeof(kChangePlayerAlphabet));
    // Only A to Z change: the accented bytes stay as they are.
    for (unsigned char byte : kChangePlayerAlphabet) {
        // 'Q' (0x51) becomes 'q' (0x71). Each table byte adds one more, so the finished alphabet
        // holds 2 * 119 = 238 bytes.
        const char lower = static_cast<char>((byte >= 'A' && byte <= 'Z') ? byte - 'A' + 'a' : byte);
        alphabet.AppendRange(&lower, 1);
    }
    _allowedCharacters.Clear();
    _allowedCharacters.Add(kLanguage, alphabet);
    ApplyVolumes();
}

void ChangePlayerManager::OnDeactivate() {
    _allowedCharacters.Clear();
    Game::Manager::OnDeactivate();
}

Util::String ChangePlayerManager::ProfileName(int n) {
    Util::String name;
    name.Format("%s%d", kChangePlayerPrefix, n);
    return name;
}

// Tests the length before the prefix, so at least one character follows it. "player_12" leaves 9 -
// 7 = 2 digits and builds 0, 1, 12; "player_" leaves none and "player_1234567" leaves seven, so
// both give -1. A single non-digit rejects the whole name.
int ChangePlayerManager::ProfileNumber(const Util::String& folder) {
    const int digits = folder.Length() - kChangePlayerPrefixLength;
    if (digits < 1 || digits > kChangePlayerMaxDigits ||
        folder.ExtractRange(0, kChangePlayerPrefixLength) != kChangePlayerPrefix) {
        return -1;
    }
    int number = 0;
    for (int i = kChangePlayerPrefixLength; i < folder.Length(); i++) {
        const char c = folder[i];
        if (c < '0' || c > '9') {
            return -1;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

Util::Array<ChangePlayerManager::ListedProfile> ChangePlayerManager::ListNumberedProfiles() const {
    Util::Array<ListedProfile> listed;
    for (const Util::String& folder : UserProfile::ListProfiles()) {
        const int number = ProfileNumber(folder);
        if (number < 0) {
            continue;
        }
        ListedProfile entry;
        entry.number = number;
        // The profile is loaded by number, not by the folder's text, and is listed even if its
        // file did not load; callers test IsLoaded themselves.
        entry.profile = LoadProfile(number);
        listed.Append(entry);
    }
    return listed;
}

// Load's outcome is not reported here: callers ask IsLoaded and GetCannotOpen. The name goes in
// before Load because the empty argument says nothing about which profile is meant.
Ptr<UserProfile> ChangePlayerManager::LoadProfile(int n) const {
    Ptr<UserProfile> profile = LoaderServer::Instance()->CreateUserProfile();
    profile->SetName(ProfileName(n));
    profile->Load(Util::String());
    return profile;
}

Ptr<UserProfile> ChangePlayerManager::CurrentProfile() {
    LoaderServer* loader = LoaderServer::Instance();
    return loader != nullptr ? loader->GetUserProfile() : Ptr<UserProfile>();
}

Util::Dictionary<int, Util::String> ChangePlayerManager::GetProfiles() const {
    Util::Dictionary<int, Util::String> profiles;
    for (const ListedProfile& entry : ListNumberedProfiles()) {
        const Ptr<UserProfile>& profile = entry.profile;
        if (!profile->IsLoaded() || !profile->HasAttr("nickname_index")) {
            continue;
        }
        // A hand-edited file claiming another folder's number would make the
        // chooser select or delete the wrong folder.
        const int index = profile->GetInt("nickname_index");
        // Contains matters for folder names that parse to the same number, such as "player_1" and
        // "player_01": the first one listed stays.
        if (index != entry.number || profiles.Contains(index)) {
            Core::Warning("ChangePlayerManager::GetProfiles(): '%s' claims the number %d, skipped\n",
                          profile->GetName().AsCharPtr(), index);
            continue;
        }
        profiles.Add(index, profile->HasAttr("nickname") ? profile->GetString("nickname") : Util::String());
    }
    return profiles;
}

Util::Array<Util::String> ChangePlayerManager::GetProfileIds() const {
    Util::Array<Util::String> ids;
    for (const Util::String& folder : UserProfile::ListProfiles()) {
        if (ProfileNumber(folder) >= 0) {
            ids.Append(folder.ExtractToEnd(kChangePlayerPrefixLength));
        }
    }
    return ids;
}

// Marks the numbers that are held, then returns the lowest unmarked one. One profile can hold two:
// if player_1 carries a nickname and index 1, and player_2 carries a nickname but index 3, then 1,
// 2 and 3 are taken and the result is 4. A profile that loads without nickname or index holds
// nothing, so its number can be given out again.
int ChangePlayerManager::GetFreeProfileIndex() const {
    bool taken[kMaxProfiles + 1] = {};
    for (const ListedProfile& entry : ListNumberedProfiles()) {
        const Ptr<UserProfile>& profile = entry.profile;
        // A folder the game cannot open hides its player, but is that player's.
        if (!profile->GetCannotOpen().IsEmpty() && entry.number >= 1 && entry.number <= kMaxProfiles) {
            taken[entry.number] = true;
        }
        if (!profile->IsLoaded()) {
            continue;
        }
        if (profile->HasAttr("nickname_index")) {
            const int index = profile->GetInt("nickname_index");
            // The index comes from a file and may be any int, so the range test must precede its
            // use as a subscript.
            if (index >= 1 && index <= kMaxProfiles) {
                taken[index] = true;
            }
        }
        // A named player without its number still owns its folder.
        if (profile->HasAttr("nickname") && entry.number >= 1 && entry.number <= kMaxProfiles) {
            taken[entry.number] = true;
        }
    }
    for (int n = 1; n <= kMaxProfiles; n++) {
        if (!taken[n]) {
            return n;
        }
    }
    return -1;
}

int ChangePlayerManager::GetCurrentProfileIndex() const {
    const Ptr<UserProfile> profile = CurrentProfile();
    return profile.IsValid() && profile->HasAttr("nickname_index") ? profile->GetInt("nickname_index") : -1;
}

Util::String ChangePlayerManager::GetCurrentNickname() const {
    const Ptr<UserProfile> profile = CurrentProfile();
    return profile.IsValid() && profile->HasAttr("nickname") ? profile->GetString("nickname") : Util::String();
}

bool ChangePlayerManager::IsNicknameCharacter(unsigned char character) const {
    for (int i = 0; i < _allowedCharacters.Size(); i++) {
        const Util::String& alphabet = _allowedCharacters.ValueAtIndex(i);
        for (int j = 0; j < alphabet.Length(); j++) {
            // char may be signed: the byte 0xC0 would then read as -64 and never equal 192, so
            // both sides are compared as unsigned.
            if (static_cast<unsigned char>(alphabet[j]) == character) {
                return true;
            }
        }
    }
    return false;
}

bool ChangePlayerManager::HasNicknameCharacter(const Util::String& text) const {
    for (int i = 0; i < text.Length(); i++) {
        if (IsNicknameCharacter(static_cast<unsigned char>(text[i]))) {
            return true;
        }
    }
    return false;
}

// Works in a fixed order: check the target folder, unmark and save the old profile, install the
// new one, start its world when needed, then write the name and send the volumes. A refusal comes
// before the first change, so it leaves the current player as it was.
bool ChangePlayerManager::CreateProfile(int n, const Util::String& nickname) {
    if (n < 1) {
        Core::Warning("ChangePlayerManager::CreateProfile(): no profile number %d\n", n);
        return false;
    }
    const Ptr<UserProfile> existing = LoadProfile(n);
    // A folder whose profile loads but has no nickname passes, which lets the unnamed start-up
    // profile's folder be taken over.
    if ((existing->IsLoaded() && existing->HasAttr("nickname")) || !existing->GetCannotOpen().IsEmpty()) {
        Core::Warning("ChangePlayerManager::CreateProfile(): '%s' belongs to a player, nothing changed\n",
                      existing->GetName().AsCharPtr());
        return false;
    }
    LoaderServer* loader = LoaderServer::Instance();
    const Ptr<UserProfile> old = loader->GetUserProfile();
    bool hadPlayer = false;
    bool sameFolder = false;
    if (old.IsValid()) {
        old->SetBool("default", false);
        old->Save();
        hadPlayer = old->HasAttr("nickname");
        sameFolder = old->GetName() == ProfileName(n);
    }

    Ptr<UserProfile> profile = loader->CreateUserProfile();
    profile->SetName(ProfileName(n));
    profile->SetInt("nickname_index", n);
    profile->SetString("nickname", nickname);
    profile->SetBool("default", true);
    loader->SetUserProfile(profile);

    // The unnamed start-up player's world becomes the new player's when the
    // new player takes over its folder; any other world belongs to someone
    // else and is saved and left.
    if (hadPlayer || !sameFolder) {
        // The new game makes the world database in the folder, which must be
        // there with the profile file first.
        profile->Save();
        // With an unnamed player in player_1 and n = 1 this is skipped and the running world
        // stays; with n = 2, or with no old profile, the world is reloaded.
        ReloadWorld(true);
    }
    if (GlobalAttrsManager* globals = GlobalAttrsManager::Instance()) {
        globals->SetString(Attr::Name, nickname);
    }
    profile->Save();
    ApplyVolumes();
    return true;
}

// The tests that can stop the switch come before anything is written. The new profile is saved as
// default before the old one loses its mark, so a stop between the two saves does not leave both
// files unmarked.
void ChangePlayerManager::SelectProfile(int n) {
    LoaderServer* loader = LoaderServer::Instance();
    const Ptr<UserProfile> old = loader->GetUserProfile();
    if (n < 1 || (old.IsValid() && old->GetName() == ProfileName(n))) {
        return;
    }
    Ptr<UserProfile> profile = LoadProfile(n);
    if (!profile->IsLoaded()) {
        return;
    }
    profile->SetBool("default", true);
    profile->Save();
    if (old.IsValid()) {
        old->SetBool("default", false);
        old->Save();
    }
    loader->SetUserProfile(profile);
    ReloadWorld(false);
    ApplyVolumes();
}

// The order carries the change of player: the old world is cleaned up first, then the managers are
// reset, then the new world starts. The caller must already have set the new profile. Without a
// base unit the managers are still reset, but no world is started.
void ChangePlayerManager::ReloadWorld(bool newGame) {
    BaseGameFeatureUnit* base = BaseGameFeatureUnit::Instance();
    ChangePlayerShowLoadScreen("Load");
    if (base != nullptr) {
        base->CleanupWorld();
    }
    // Every manager lets go of the old player before the new world loads.
    if (W2DGameFeatureUnit* unit = W2DGameFeatureUnit::Instance()) {
        unit->ResetManagers();
    }
    if (base != nullptr) {
        if (newGame) {
            base->NewGame();
        } else {
            base->ContinueGame();
        }
    }
    ChangePlayerShowLoadScreen("Clean");
}

bool ChangePlayerManager::DeleteProfile(int n) {
    if (n == -1) {
        return true;
    }
    const Ptr<UserProfile> current = CurrentProfile();
    // Compares folder names rather than "nickname_index", so an edited index cannot make the
    // current player's folder look free to delete.
    if (current.IsValid() && current->GetName() == ProfileName(n)) {
        Core::Warning("ChangePlayerManager::DeleteProfile(): %d is the current player\n", n);
        return false;
    }
    bool listed = false;
    for (const Util::String& id : GetProfileIds()) {
        // The ids lack the prefix, so it is put back for ProfileNumber to parse.
        listed = listed || ProfileNumber(Util::String(kChangePlayerPrefix) + id) == n;
    }
    if (n < 0 || !listed) {
        Core::Warning("ChangePlayerManager::DeleteProfile(): no profile %d\n", n);
        return false;
    }
    // This object is not loaded; it only yields the paths that belong to the name.
    Ptr<UserProfile> profile = LoaderServer::Instance()->CreateUserProfile();
    profile->SetName(ProfileName(n));
    const Util::String folder = profile->GetProfilePath();
    IO::IoServer* io = IO::IoServer::Instance();
    const bool world = io->DeleteFile(IO::URI(profile->GetDatabasePath()));
    const bool file = io->DeleteFile(IO::URI(profile->GetProfileFilePath()));
    // The files go before the directory that holds them. The results of these two calls are
    // dropped: only the world database and the profile file decide the return value.
    io->DeleteFile(IO::URI(folder + "/statistic"));
    io->DeleteDirectory(IO::URI(folder));
    return world && file;
}

float ChangePlayerManager::SliderVolume(const UserProfile* profile, const char* slider, bool* fromProfile) {
    // A profile holds only the sliders its player moved: the others sound
    // and show at the configured default.
    const bool held = profile != nullptr && profile->HasAttr(slider);
    if (fromProfile != nullptr) {
        *fromProfile = held;
    }
    if (held) {
        return profile->GetFloat(slider);
    }
    const ConfigManager* config = ConfigManager::Instance();
    // HasAttr is asked first because GetFloat returns 0.0 for a missing key, which would count as
    // muted instead of falling through to kDefaultVolume.
    if (config != nullptr && config->HasAttr(kConfigDefaults, slider)) {
        return config->GetFloat(kConfigDefaults, slider);
    }
    return kDefaultVolume;
}

Util::Array<Ptr<Audio::SetVolumeByCategory>> ChangePlayerManager::MakeVolumeMessages() {
    const Ptr<UserProfile> profile = CurrentProfile();
    Util::Array<Ptr<Audio::SetVolumeByCategory>> messages;
    const std::pair<int, const char*> sliders[] = {
        {kSoundCategory, "sound_slide"}, {kAmbientCategory, "ambient_slide"}, {kMusicCategory, "music_slide"}};
    for (const auto& [category, slider] : sliders) {
        const float volume = SliderVolume(profile.Get(), slider);
        Ptr<Audio::SetVolumeByCategory> message = Audio::SetVolumeByCategory::Create();
        message->SetCategory(category);
        message->SetVolume(volume);
        // The threshold itself counts as muted: 0.03 mutes, 0.5 does not. The volume is sent in
        // both cases.
        message->SetMuted(volume <= kMutedVolume);
        messages.Append(message);
    }
    return messages;
}

// Reads the profile that is current at the moment of the call, so it has to run again after a
// change of player.
void ChangePlayerManager::ApplyVolumes() {
    Audio::Win32AudioInterface* audio = Audio::Win32AudioInterface::Instance();
    if (audio == nullptr || !audio->IsOpen()) {
        return;
    }
    for (const Ptr<Audio::SetVolumeByCategory>& message : MakeVolumeMessages()) {
        audio->Send(message.Cast<Messaging::Message>());
    }
}
