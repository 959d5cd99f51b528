/*
 * Keeps a player's typed values in memory and moves them to and from an XML file in the player's
 * folder. The paths are built from _name on each call, so SetName redirects Load and Save at once.
 * Load checks access first, parses into a separate dictionary and merges through Set only when the
 * whole file was good; a damaged own file is renamed aside together with the world. Save writes a
 * temporary file and then swaps it in. Set, SetName, Load and Save together maintain _unsaved,
 * which tells whether the values differ from the file.
 */
#include "game/UserProfile.h"

#include "db/Database.h"
#include "db/DbServer.h"
#include "foundation/core/CoreServer.h"
#include "foundation/core/Debug.h"
#include "game/PlayerFiles.h"
#include "io/FileStream.h"
#include "io/GameContentServer.h"
#include "io/IoServer.h"
#include "io/MessagePath.h"
#include "io/PathComponent.h"
#include "io/URI.h"
#include "io/XmlReader.h"
#include "io/XmlWriter.h"

#include <algorithm>

// RefCounted is the base, so instances are held through Ptr and the destructor stays protected.
CORVANE_IMPLEMENT_CLASS(UserProfile, "LOUP", Core::RefCounted);

namespace {

// The six storable types by their file names; "color" is read as float4.
bool UserProfileTypeFromName(const Util::String& name, Util::Variant::Type& type) {
    struct Entry {
        const char* name;
        Util::Variant::Type type;
    };
    // Two names map to Float4, but a Variant keeps only the type: a value read as "color" is
    // written back by Save under the type name of Float4.
    static const Entry kTypes[] = {
        {"int", Util::Variant::Type::Int},           {"float", Util::Variant::Type::Float},
        {"bool", Util::Variant::Type::Bool},         {"float4", Util::Variant::Type::Float4},
        {"color", Util::Variant::Type::Float4},      {"string", Util::Variant::Type::String},
        {"matrix44", Util::Variant::Type::Matrix44},
    };
    for (const Entry& entry : kTypes) {
        if (name == entry.name) {
            type = entry.type;
            return true;
        }
    }
    // The caller's type is left untouched for an unknown name; Load then reports the element
    // instead of using it.
    return false;
}

// The words Util::String::AsBool takes, without its fatal end for others.
bool UserProfileIsBoolWord(const Util::String& text) {
    // ToLower works in place, hence the copy. "Yes" becomes "yes" and matches; "1" matches nothing
    // and makes Load reject the file.
    Util::String lower = text;
    lower.ToLower();
    for (const char* word : {"no", "yes", "off", "on", "false", "true"}) {
        if (lower == word) {
            return true;
        }
    }
    return false;
}

// The six storable types compared by value; any other type never counts
// as the same.
bool UserProfileSameValue(const Util::Variant& a, const Util::Variant& b) {
    // The types must agree before a getter is called, so Int 1 and Float 1.0 count as different
    // and replacing one by the other is a change.
    if (a.GetType() != b.GetType()) {
        return false;
    }
    switch (a.GetType()) {
    case Util::Variant::Type::Int: return a.GetInt() == b.GetInt();
    case Util::Variant::Type::Float: return a.GetFloat() == b.GetFloat();
    case Util::Variant::Type::Bool: return a.GetBool() == b.GetBool();
    case Util::Variant::Type::Float4: return a.GetFloat4() == b.GetFloat4();
    case Util::Variant::Type::String: return a.GetString() == b.GetString();
    case Util::Variant::Type::Matrix44: return a.GetMatrix44() == b.GetMatrix44();
    // Answering false makes Set store the value and mark the profile unsaved, so an unsupported
    // type is never mistaken for unchanged.
    default: return false;
    }
}

} // namespace

// The initial name gives a profile usable paths before any SetName call.
UserProfile::UserProfile() : _name("profile") {}

UserProfile::~UserProfile() = default;

// Each server is asked only if it exists, so the root can also be built before the servers are up
// or in a tool without them.
Util::String UserProfile::GetProfilesRoot() {
    const Util::String company =
        Core::CoreServer::HasInstance() ? Core::CoreServer::Instance()->GetCompanyName() : Util::String("Quellant");
    const Util::String title = IO::GameContentServer::HasInstance() ? IO::GameContentServer::Instance()->GetAppTitle()
                                                                     : Util::String("Corvane");
    return GetProfilesRoot(company, title);
}

Util::String UserProfile::GetProfilesRoot(const Util::String& companyName, const Util::String& appTitle) {
    Util::String root;
    root.Format("user:%s/%s", companyName.AsCharPtr(), appTitle.AsCharPtr());
    return root;
}

Util::Array<Util::String> UserProfile::ListProfiles() {
    Util::Array<Util::String> names;
    const Util::Array<Util::String> folders =
        IO::IoServer::Instance()->ListDirectories(IO::URI(GetProfilesRoot()), "*");
    for (const Util::String& folder : folders) {
        // The same test as HasSafeName, so every name returned here gives non-empty paths once
        // passed to SetName.
        if (!IO::PathComponent::IsSafe(folder)) {
            Core::Warning("UserProfile::ListProfiles(): skipping the folder '%s': not a profile name\n",
                          folder.AsCharPtr());
            continue;
        }
        names.Append(folder);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool UserProfile::HasSafeName() const {
    return IO::PathComponent::IsSafe(_name);
}

Util::String UserProfile::GetProfilePath() const {
    if (!HasSafeName()) {
        return Util::String();
    }
    Util::String path;
    // For the name "p1" this is the profiles root followed by "/p1".
    path.Format("%s/%s", GetProfilesRoot().AsCharPtr(), _name.AsCharPtr());
    return path;
}

Util::String UserProfile::GetProfileFilePath() const {
    if (!HasSafeName()) {
        return Util::String();
    }
    Util::String path;
    // The name appears twice, as folder and as file: "p1" gives "p1/p1.xml" below the root.
    // Renaming a profile therefore changes both parts.
    path.Format("%s/%s.xml", GetProfilePath().AsCharPtr(), _name.AsCharPtr());
    return path;
}

Util::String UserProfile::GetDatabasePath() const {
    if (!HasSafeName()) {
        return Util::String();
    }
    Util::String path = GetProfilePath();
    path.Append("/world.db4");
    return path;
}

Util::String UserProfile::GetSavePath() const {
    if (!HasSafeName()) {
        return Util::String();
    }
    Util::String path;
    path.Format("%s/save", GetProfilePath().AsCharPtr());
    return path;
}

Util::String UserProfile::GetSaveFilePath(const Util::String& fileName) const {
    // Both parts are checked, since either could otherwise lead out of the save folder; one unsafe
    // part is enough for an empty path.
    if (!HasSafeName() || !IO::PathComponent::IsSafe(fileName)) {
        return Util::String();
    }
    Util::String path;
    path.Format("%s/%s", GetSavePath().AsCharPtr(), fileName.AsCharPtr());
    return path;
}

void UserProfile::SetName(const Util::String& name) {
    if (name != _name) {
        _name = name;
        // With values held, the file of the new name lacks them; with none there is nothing to
        // save. Giving the same name again leaves the mark as it was.
        _unsaved = !_attributes.IsEmpty();
    }
}

bool UserProfile::IsDefault() const {
    const int index = _attributes.FindIndex("default");
    if (index < 0) {
        return false;
    }
    const Util::Variant& value = _attributes.ValueAtIndex(index);
    // The type is tested first, so a string "true" stored under this key does not make the profile
    // the default one.
    return value.GetType() == Util::Variant::Type::Bool && value.GetBool();
}

// The one way values enter _attributes, for the typed setters and Load alike. It can only raise
// _unsaved, never clear it; Load and Save do that.
void UserProfile::Set(const Util::String& key, const Util::Variant& value) {
    const int index = _attributes.FindIndex(key);
    if (index >= 0) {
        if (!UserProfileSameValue(_attributes.ValueAtIndex(index), value)) {
            _attributes.ValueAtIndex(index) = value;
            _unsaved = true;
        }
    } else {
        _unsaved = true;
        _attributes.Add(key, value);
    }
}

// An empty path means the profile's own file, and only then do the name check, the access check
// and the setting aside apply. A file named by the caller is read whatever the profile is called,
// and its failure moves nothing.
bool UserProfile::Load(const Util::String& path) {
    if (path.IsEmpty() && !HasSafeName()) {
        Core::Warning("UserProfile::Load(): '%s' is not a profile name; nothing read\n", _name.AsCharPtr());
        return false;
    }
    const Util::String file = path.IsEmpty() ? GetProfileFilePath() : path;
    IO::IoServer* ioServer = IO::IoServer::Instance();
    const IO::URI uri(file);
    // This has to come before the file is opened: an unreadable file would otherwise fail in Open
    // and be set aside as damaged. It also refreshes the answer of GetCannotOpen.
    if (path.IsEmpty() && !FindCannotOpen().IsEmpty()) {
        return false;
    }
    // A missing file is the normal state of a new player, so there is no warning and nothing is
    // set aside.
    if (!ioServer->FileExists(uri)) {
        return false;
    }
    Ptr<IO::XmlReader> reader = IO::XmlReader::Create();
    reader->SetStream(ioServer->CreateStream(uri));
    // With this, bad XML comes back as a failed Open, which the branch below handles, rather than
    // as a fatal error.
    reader->SetParseFailureIsWarning(true);
    if (!reader->Open()) {
        Core::Warning("Could not open %s!\n", file.AsCharPtr());
        SetAsideDamaged(path);
        return false;
    }
    if (reader->GetCurrentNodeName() != "Profile") {
        Core::Warning("UserProfile::Load(): '%s' has no root element Profile; passed over\n", file.AsCharPtr());
        // The reader is closed before the rename, so the file is not moved while still open here.
        reader->Close();
        SetAsideDamaged(path);
        return false;
    }

    // Parsed aside: a file that fails half way changes nothing.
    Util::Dictionary<Util::String, Util::Variant> parsed;
    bool ok = true;
    // A Profile without children skips the loop and counts as a good, empty file.
    if (reader->SetToFirstChild()) {
        do {
            const int line = reader->GetCurrentNodeLineNumber();
            const Util::String element = reader->GetCurrentNodeName();
            const char* problem = nullptr;
            Util::Variant::Type type = Util::Variant::Type::Void;
            // The order of these tests matters: each attribute is known to exist before it is
            // read, "void" gets its own message ahead of the table lookup, and the bool word is
            // checked last because GetBool would end the process on a bad one.
            if (!reader->HasAttr("type") || !reader->HasAttr("title")) {
                problem = "no 'type' or 'title'";
            } else if (reader->GetString("type") == "void") {
                problem = "Variant Type Void!";
            } else if (!UserProfileTypeFromName(reader->GetString("type"), type)) {
                problem = "Variant Type not supported by userprofile!";
            } else if (!reader->HasAttr("value")) {
                problem = "no 'value'";
            } else if (type == Util::Variant::Type::Bool && !UserProfileIsBoolWord(reader->GetString("value"))) {
                problem = "a bool value that is no bool word";
            }
            if (problem != nullptr) {
                Core::Warning("UserProfile::Load(): '%s', element %s at line %d: %s; the profile is passed over\n",
                              file.AsCharPtr(), element.AsCharPtr(), line, problem);
                ok = false;
                // The first bad element ends the parse; the elements already parsed are dropped
                // with the local dictionary.
                break;
            }
            Util::Variant value;
            switch (type) {
            case Util::Variant::Type::Int: value = Util::Variant(reader->GetInt("value")); break;
            case Util::Variant::Type::Float: value = Util::Variant(reader->GetFloat("value")); break;
            case Util::Variant::Type::Bool: value = Util::Variant(reader->GetBool("value")); break;
            case Util::Variant::Type::Float4: value = Util::Variant(reader->GetFloat4("value")); break;
            case Util::Variant::Type::Matrix44: value = Util::Variant(reader->GetMatrix44("value")); break;
            // The name table yields only six types and five have cases above, so String alone
            // arrives here.
            default: value = Util::Variant(reader->GetString("value")); break;
            }
            const Util::String key = reader->GetString("title");
            const int index = parsed.FindIndex(key);
            if (index >= 0) {
                parsed.ValueAtIndex(index) = value;
            } else {
                parsed.Add(key, value);
            }
        } while (reader->SetToNextChild());
    }
    reader->Close();
    if (!ok) {
        SetAsideDamaged(path);
        return false;
    }
    // The file's values join those held; a key held that the file lacks
    // is a change the file does not have yet.
    for (int i = 0; i < parsed.Size(); i++) {
        Set(parsed.KeyAtIndex(i), parsed.ValueAtIndex(i));
    }
    // This overrides the marks Set made in the loop. Every parsed key is now held, so the sizes
    // differ only when a held key is absent from the file: holding a and b and reading only a
    // gives 2 against 1, unsaved; holding a and reading a and b gives 2 against 2, saved.
    _unsaved = _attributes.Size() != parsed.Size();
    // Nothing resets this, so it stays true after a later Load that fails.
    _loaded = true;
    return true;
}

// The returned reference is to _cannotOpen itself, so the next call, or a Load of the own file,
// changes the text a caller still refers to. An unsafe name gives an empty answer, as no path can
// be built for it.
const Util::String& UserProfile::FindCannotOpen() {
    _cannotOpen = Util::String();
    if (!HasSafeName()) {
        return _cannotOpen;
    }
    IO::IoServer* ioServer = IO::IoServer::Instance();
    const IO::URI uri(GetProfileFilePath());
    // A folder this process may not enter hides the file; a file it may not
    // read is no damaged one. Either is the player's, and so is the world
    // that would go aside with it: they stay as they are.
    Util::String why;
    // A file that seems missing may be absent or hidden by its folder. Only when the folder exists
    // and cannot be entered is there a reason to report; for a new player the answer stays empty.
    if (!ioServer->FileExists(uri)) {
        why = WhyCannotEnter(GetProfilePath());
        if (!why.IsEmpty()) {
            _cannotOpen = CannotOpenWords("player's folder", GetProfilePath(), "entered", why);
        }
    } else if (!ioServer->CanRead(uri, why)) {
        _cannotOpen = CannotOpenWords("player's profile", GetProfileFilePath(), "read", why);
    }
    return _cannotOpen;
}

Util::String UserProfile::CannotOpenWords(const char* what, const Util::String& locator, const char* done,
                                          const Util::String& why) {
    Util::String reason;
    // With done "read" and a reason X this gives "it cannot be read (X)"; the database server's
    // function of the same name builds the full sentence around it, so profiles and worlds are
    // reported in the same words.
    reason.Format("it cannot be %s (%s)", done, why.AsCharPtr());
    return Db::DbServer::CannotOpenWords(what, locator, reason);
}

Util::String UserProfile::WhyCannotEnter(const Util::String& folder) {
    IO::IoServer* ioServer = IO::IoServer::Instance();
    const IO::URI uri(folder);
    Util::String inside = folder;
    // Looking up "<folder>/." needs search permission on the folder itself, while looking up the
    // folder needs it only on the parents.
    inside.Append("/.");
    // Only a folder this process may search has entries it can reach.
    Util::String why;
    // The folder must exist and its "/." must not be found before a reason is sought. CanRead
    // comes last because it fills in the system's reason when it fails; if it succeeds, the folder
    // counts as enterable.
    if (!ioServer->DirectoryExists(uri) || ioServer->DirectoryExists(IO::URI(inside)) ||
        ioServer->CanRead(IO::URI(inside), why)) {
        return Util::String();
    }
    return why;
}

void UserProfile::SetAsideDamaged(const Util::String& path) {
    // Only the profile's own file is the player's; a file named by the caller is not.
    if (!path.IsEmpty()) {
        return;
    }
    // An empty locator means the rename failed. The world then stays too, so profile and world
    // remain together in the folder.
    if (PlayerFiles::SetAside(GetProfileFilePath(), PlayerFiles::Notice::DamagedProfile).IsEmpty()) {
        return;
    }
    // The player's world goes along: a new player taking over the folder
    // would start a new game over it.
    const Util::String world = GetDatabasePath();
    // A world the game database has open must not be renamed under it. Both locators are compared
    // in the form IO::URI gives them, so a difference in spelling alone does not hide a match. No
    // server or no game database means not in use.
    Db::DbServer* dbServer = Db::DbServer::Instance();
    const bool inUse = dbServer != nullptr && dbServer->GetGameDatabase().IsValid() &&
                       dbServer->GetGameDatabase()->GetURI().AsString() == IO::URI(world).AsString();
    if (!inUse && IO::IoServer::Instance()->FileExists(IO::URI(world))) {
        // Passing the same notice kind gives the world the profile's reason in its name, and the
        // player still gets a single notice.
        PlayerFiles::SetAsideWith(world, PlayerFiles::Notice::DamagedProfile);
    }
}

bool UserProfile::Save() {
    if (!HasSafeName()) {
        Core::Warning("UserProfile::Save(): '%s' is not a profile name; nothing written\n", _name.AsCharPtr());
        return false;
    }
    IO::IoServer* ioServer = IO::IoServer::Instance();
    // A new player has no folder yet, and the temporary file needs one to be created in.
    ioServer->CreateDirectory(IO::URI(GetProfilePath()));
    const IO::URI fileUri(GetProfileFilePath());
    Util::String partial = GetProfileFilePath();
    // The temporary file lies in the same folder as the final one, so the swap is a rename and not
    // a copy between volumes.
    partial.Append(".tmp");
    const IO::URI partialUri(partial);

    Ptr<IO::XmlWriter> writer = IO::XmlWriter::Create();
    const Ptr<IO::Stream> stream = ioServer->CreateStream(partialUri);
    // Only a FileStream has this setting, so the concrete type is tested before the cast.
    if (stream->IsA(IO::FileStream::RTTI)) {
        stream.Cast<IO::FileStream>()->SetRemoveWhenWriteFails(true);
    }
    writer->SetStream(stream);
    if (!writer->Open()) {
        return false;
    }
    writer->BeginNode("Profile");
    for (int i = 0; i < _attributes.Size(); i++) {
        const Util::Variant& value = _attributes.ValueAtIndex(i);
        // Load does not look at this element name; it goes by the title, type and value
        // attributes.
        writer->BeginNode("attrName");
        writer->SetString("title", _attributes.KeyAtIndex(i));
        switch (value.GetType()) {
        // Core::Error ends the process, so no break is needed. The profile file is still the old
        // one, since only the temporary file has been written to.
        case Util::Variant::Type::Void: Core::Error("Variant Type Void!");
        case Util::Variant::Type::Int:
        case Util::Variant::Type::Float:
        case Util::Variant::Type::Bool:
        case Util::Variant::Type::Float4:
        case Util::Variant::Type::String:
        case Util::Variant::Type::Matrix44: break;
        default: Core::Error("Variant Type not supported by userprofile!");
        }
        writer->SetString("type", Util::Variant::TypeToString(value.GetType()));
        switch (value.GetType()) {
        case Util::Variant::Type::Bool: writer->SetBool("value", value.GetBool()); break;
        case Util::Variant::Type::Int: writer->SetInt("value", value.GetInt()); break;
        case Util::Variant::Type::Float: writer->SetFloat("value", value.GetFloat()); break;
        case Util::Variant::Type::Float4: writer->SetFloat4("value", value.GetFloat4()); break;
        case Util::Variant::Type::Matrix44: writer->SetMatrix44("value", value.GetMatrix44()); break;
        // The switch above let only the six types through, so this is the String case.
        default: writer->SetString("value", value.GetString()); break;
        }
        writer->EndNode();
    }
    writer->EndNode();
    writer->Close();
    // Known only after Close. The partial file is removed and the profile's own file, not yet
    // touched, stays; _unsaved keeps its value so that a later Save can try again.
    if (!writer->Saved()) {
        ioServer->DeleteFile(partialUri);
        return false;
    }
    // On the device before it takes the name, and the name on the device
    // before the save counts: a power loss leaves the old file or the new one.
    Util::String reason;
    if (!ioServer->ReplaceFile(partialUri, fileUri, reason)) {
        ioServer->DeleteFile(partialUri);
        Core::Error("UserProfile::Save(): can't write '%s': %s", IO::MessagePath::Name(fileUri).AsCharPtr(),
                    reason.AsCharPtr());
    }
    // Cleared only once the new file is in place; every earlier return leaves the mark standing.
    _unsaved = false;
    return true;
}
