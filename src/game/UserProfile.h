#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "foundation/util/Variant.h"

// One player's profile: a folder below "user:<company>/<title>" named after
// the profile, holding the profile file "<name>.xml" (typed key/value pairs)
// and "world.db4", the player's saved world.
//
// The name comes from folder names and the player's input, so paths are
// built only for names that pass IO::PathComponent::IsSafe: an unsafe name
// gets empty paths, and Load and Save refuse it with a warning. A profile
// file that does not read (bad XML, a child without "type" or "title", a
// type other than the six, a bad bool word) is a warning: Load leaves the
// profile as it was and answers false, and sets the file aside with the
// player's world (PlayerFiles), so the chooser offers a new player without
// writing over either. A profile this process cannot open (a file it may not
// read, a folder it may not enter) may be whole: it is the player's, left as
// it is, and Load says why (GetCannotOpen).
class UserProfile : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(UserProfile);

public:
    UserProfile();

    // "user:<company>/<title>" with the names the core and content servers
    // hold ("Quellant" and "Corvane" without them): the title, not the
    // application name, so -appname does not move the players' folders.
    static Util::String GetProfilesRoot();
    static Util::String GetProfilesRoot(const Util::String& companyName, const Util::String& appTitle);
    // The folder names below the profiles root, sorted; names that could not
    // be a profile name are skipped with a warning.
    static Util::Array<Util::String> ListProfiles();

    // Empty for an unsafe name.
    Util::String GetProfilePath() const;
    Util::String GetProfileFilePath() const;
    Util::String GetDatabasePath() const;
    Util::String GetSavePath() const;
    Util::String GetSaveFilePath(const Util::String& fileName) const;

    // Another name is another file: the values held are not in it yet.
    void SetName(const Util::String& name);
    const Util::String& GetName() const { return _name; }
    bool HasSafeName() const;

    bool HasAttr(const Util::String& key) const { return _attributes.Contains(key); }
    void SetString(const Util::String& key, const Util::String& value) { Set(key, Util::Variant(value)); }
    void SetInt(const Util::String& key, int value) { Set(key, Util::Variant(value)); }
    void SetFloat(const Util::String& key, float value) { Set(key, Util::Variant(value)); }
    void SetBool(const Util::String& key, bool value) { Set(key, Util::Variant(value)); }
    // Callers test HasAttr first.
    const Util::String& GetString(const Util::String& key) const { return _attributes[key].GetString(); }
    int GetInt(const Util::String& key) const { return _attributes[key].GetInt(); }
    float GetFloat(const Util::String& key) const { return _attributes[key].GetFloat(); }
    bool GetBool(const Util::String& key) const { return _attributes[key].GetBool(); }
    const Util::Dictionary<Util::String, Util::Variant>& GetAttributes() const { return _attributes; }
    // "default" is present and true.
    bool IsDefault() const;

    // Reads the file at the path (empty: the profile file). False when the
    // file is missing or does not read; the values then stay as they were.
    // A key given twice keeps its last value.
    virtual bool Load(const Util::String& path);
    // After a Load of the profile's own file: why this process cannot open
    // the profile (its file it may not read, its folder it may not enter), in
    // the plain words that end a start which needs it; empty when it can.
    const Util::String& GetCannotOpen() const { return _cannotOpen; }
    // The same look without reading the file, so nothing is set aside; the
    // answer is kept for GetCannotOpen too.
    const Util::String& FindCannotOpen();
    // Why this process cannot enter the existing folder (a locator), in the
    // system's words; empty when it can, or when there is no such folder.
    static Util::String WhyCannotEnter(const Util::String& folder);
    // "The <what> '<path>' cannot be opened: it cannot be <done> (<why>)."
    // with what the player can do, for a player's file or folder (a locator).
    static Util::String CannotOpenWords(const char* what, const Util::String& locator, const char* done,
                                        const Util::String& why);
    // Writes "<name>.xml.tmp" beside the profile file, pushes it to the
    // device and renames it into place, so a kill or a power loss at any
    // point leaves the old file or the new one. False, with nothing replaced,
    // when the file cannot be opened; a write, sync or rename the system
    // refuses ends the process naming the file and the reason.
    virtual bool Save();
    bool IsLoaded() const { return _loaded; }
    // The values differ from the profile's file as last loaded or saved: a
    // key added or a value changed since. A profile without values is as its
    // missing file; a setter that gives a key the value it holds changes
    // nothing.
    bool HasUnsavedChanges() const { return _unsaved; }

protected:
    ~UserProfile() override;

private:
    void Set(const Util::String& key, const Util::Variant& value);
    // After a failed Load of the path (empty: the profile's own file).
    void SetAsideDamaged(const Util::String& path);

    bool _loaded = false;
    bool _unsaved = false;
    Util::String _cannotOpen;
    Util::String _name;
    Util::Dictionary<Util::String, Util::Variant> _attributes;
};

CORVANE_REGISTER_CLASS(UserProfile);
