/*
 * Stores the assigns in a hash table of sorted buckets and expands them in locators. Paths are
 * stored unexpanded and followed only when a locator is resolved, so assigns may be set in any
 * order and a changed "root" takes effect in whatever is built on it. Setup fills the table, first
 * from the system's directories, then from the fixed project list; Discard empties it. The
 * operations on the table lock it and some call each other while locked, so _critSect must let the
 * same thread enter again.
 */
#include "io/AssignRegistry.h"

#include "foundation/core/CoreServer.h"
#include "foundation/core/Debug.h"
#include "io/ScopedLock.h"
#include "io/Win360FSWrapper.h"

#include <utility>

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::AssignRegistry, "ASRG", Core::RefCounted);

constinit std::atomic<AssignRegistry*> AssignRegistry::_instance{nullptr};

namespace {

// The layout of the game's data folders below "root:".
struct ProjectAssign {
    const char* name;
    const char* path;
};

// Paths may lead through several entries: "shd:a" becomes "system:shaders/a", then
// "export_win32:system/shaders/a", then "root:export_win32/system/shaders/a".
constexpr ProjectAssign kProjectAssigns[] = {
    {"export_win32", "root:export_win32"},
    {"export", "root:export"},
    {"msh", "root:export_common/meshes"},
    {"ani", "export:anims"},
    {"data", "export_win32:system/data"},
    {"abc", "root:export/abc"},
    {"video", "export_win32:video"},
    {"seq", "export:sequences"},
    {"stream", "root:music/"},
    {"tex", "export_win32:textures"},
    {"frame", "root:export_common_win32/frame"},
    {"mdl", "root:export_common_win32/models"},
    {"system", "export_win32:system"},
    {"shd", "system:shaders"},
    {"music", "export_win32:audio/music"},
    {"ambient", "export_win32:audio/ambient"},
    {"sound", "export_win32:audio/effects"},
    {"wiidata", "export:wiidata"},
    {"sui", "export_win32:sui"},
    {"wmdl", "export_win32:w2dmodels/levels"},
    {"particles", "export_win32:w2dmodels/particles"},
    {"meshes", "export:meshes"},
    {"anims", "export:anims"},
    {"textures", "export_win32:textures"},
    {"fnt", "export_win32:fonts"},
};

// The core server's default root, for a registry set up on a thread that has
// no core server (the IO thread, tools, tests).
constexpr const char* kDefaultRootDirectory = "home:";

// A path ending in ":" or ":/" is a bare prefix: the rest follows it directly.
bool JoinsWithoutSeparator(const Util::String& path) {
    // The path must not be empty, as its last character is read. "home:" and "c:/" join directly,
    // while "root:export" needs a "/" first.
    const int length = path.Length();
    const char last = path[length - 1];
    return last == ':' || (last == '/' && length >= 2 && path[length - 2] == ':');
}

} // namespace

AssignRegistry::AssignRegistry() : _assignTable(kNumBuckets) {
    _instance.store(this, std::memory_order_release);
}

AssignRegistry::~AssignRegistry() {
    if (_isValid) {
        Discard();
    }
    _instance.store(nullptr, std::memory_order_release);
}

void AssignRegistry::Setup() {
    // Held across both steps, so a lookup on another thread waits until the system and project
    // assigns are all in.
    ScopedLock lock(_critSect);
    _isValid = true;
    SetupSystemAssigns();
    SetupProjectAssigns();
}

void AssignRegistry::Discard() {
    ScopedLock lock(_critSect);
    for (Bucket& bucket : _assignTable) {
        // The buckets are emptied but stay in place, so the registry can be set up again.
        bucket.Clear();
    }
    _isValid = false;
}

void AssignRegistry::SetupSystemAssigns() {
    ScopedLock lock(_critSect);
    using Win360::Win360FSWrapper;
    const Util::String appData = Win360FSWrapper::GetAppDataDirectory();
    const Assign assigns[] = {
        Assign("home", Win360FSWrapper::GetHomeDirectory()),
        Assign("bin", Win360FSWrapper::GetBinDirectory()),
        Assign("temp", Win360FSWrapper::GetTempDirectory()),
        Assign("appdata", appData),
        Assign("user", appData),
        Assign("programs", Win360FSWrapper::GetProgramsDirectory()),
    };
    for (const Assign& assign : assigns) {
        // An empty directory is left unset: an assign with an empty path would turn a locator that
        // uses it into an empty text.
        if (!assign.GetPath().IsEmpty()) {
            SetAssign(assign);
        }
    }
}

void AssignRegistry::SetupProjectAssigns() {
    ScopedLock lock(_critSect);
    const Util::String root = Core::CoreServer::HasInstance() ? Core::CoreServer::Instance()->GetRootDirectory()
                                                              : Util::String(kDefaultRootDirectory);
    // With the default root, "root:export" becomes "home:export", so the chain takes one more step
    // through "home".
    SetAssign(Assign("root", root));
    for (const ProjectAssign& assign : kProjectAssigns) {
        SetAssign(Assign(assign.name, assign.path));
    }
}

AssignRegistry::Bucket& AssignRegistry::BucketOf(const Util::String& name) {
    return _assignTable[name.HashCode() % kNumBuckets];
}

const AssignRegistry::Bucket& AssignRegistry::BucketOf(const Util::String& name) const {
    return _assignTable[name.HashCode() % kNumBuckets];
}

const Util::String* AssignRegistry::FindPath(const Util::String& name) const {
    const Bucket& bucket = BucketOf(name);
    // The binary search relies on the name order that SetAssign keeps. The returned pointer leads
    // into the bucket, so it is good only until the lock is released or the bucket changes.
    const int index = bucket.BinarySearchIndex(name);
    return index >= 0 ? &bucket[index].Value() : nullptr;
}

void AssignRegistry::SetAssign(const Assign& assign) {
    ScopedLock lock(_critSect);
    Bucket& bucket = BucketOf(assign.GetName());
    const int index = bucket.BinarySearchIndex(assign.GetName());
    if (index >= 0) {
        // The old pair is removed before the insert, so a name keeps a single entry and a search
        // cannot meet a stale path.
        bucket.EraseIndex(index);
    }
    bucket.InsertSorted(Util::KeyValuePair<Util::String, Util::String>(assign.GetName(), assign.GetPath()));
}

bool AssignRegistry::HasAssign(const Util::String& name) const {
    ScopedLock lock(_critSect);
    return FindPath(name) != nullptr;
}

Util::String AssignRegistry::GetAssign(const Util::String& name) const {
    ScopedLock lock(_critSect);
    const Util::String* path = FindPath(name);
    // A name set to an empty path gives the same result as an unset one; HasAssign tells them
    // apart.
    return path != nullptr ? *path : Util::String();
}

void AssignRegistry::ClearAssign(const Util::String& name) {
    ScopedLock lock(_critSect);
    Bucket& bucket = BucketOf(name);
    const int index = bucket.BinarySearchIndex(name);
    if (index >= 0) {
        bucket.EraseIndex(index);
    }
}

Util::Array<Assign> AssignRegistry::GetAllAssigns() const {
    ScopedLock lock(_critSect);
    Util::Array<Assign> assigns;
    for (const Bucket& bucket : _assignTable) {
        for (const auto& pair : bucket) {
            assigns.Append(Assign(pair.Key(), pair.Value()));
        }
    }
    return assigns;
}

Util::String AssignRegistry::ResolveAssignsInString(const Util::String& text) const {
    ScopedLock lock(_critSect);
    Util::String result = text;
    int replacements = 0;
    // Each pass replaces the word before the first colon and looks at the new text again. With the
    // default root, "tex:a.dds" becomes "export_win32:textures/a.dds",
    // "root:export_win32/textures/a.dds" and "home:export_win32/textures/a.dds", then the home
    // directory takes the place of "home:". The loop ends at a word that is no assign.
    for (;;) {
        const int colon = result.FindCharIndex(':', 0);
        // Also ends the loop for a text with no colon at all.
        if (colon < 2) {
            break;
        }
        const Util::String* path = FindPath(result.ExtractRange(0, colon));
        if (path == nullptr) {
            break;
        }
        // The 64th replacement still passes and the 65th is the error.
        if (++replacements > kMaxReplacements) {
            Core::Error("IO::AssignRegistry::ResolveAssignsInString(): the assigns in '%s' do not resolve "
                        "after %d replacements (an assign refers back to itself)!\n",
                        text.AsCharPtr(), kMaxReplacements);
        }
        // An empty path swallows the rest of the locator as well. Leaving here also keeps
        // JoinsWithoutSeparator from indexing into an empty string.
        if (path->IsEmpty()) {
            result = Util::String();
            break;
        }
        // Built in a separate string, because the tail is still read from result.
        Util::String joined(*path);
        if (!JoinsWithoutSeparator(*path)) {
            joined.Append("/");
        }
        joined.AppendRange(result.AsCharPtr() + colon + 1, result.Length() - colon - 1);
        result = std::move(joined);
    }
    result.ConvertBackslashes();
    // Joining leaves a slash when nothing follows the colon, as "export:" gives "root:export/";
    // the trim takes it off once the chain is finished.
    result.TrimRight("/");
    return result;
}

URI AssignRegistry::ResolveAssigns(const URI& uri) const {
    // Held over the test and the replacement, so both see the same table.
    ScopedLock lock(_critSect);
    if (FindPath(uri.Scheme()) != nullptr) {
        return URI(ResolveAssignsInString(uri.AsString()));
    }
    // Only a scheme that names an assign still needs the text form: anywhere
    // else a '#' or '?' in the path (a zip entry may hold either) would start
    // a fragment or a query when the text is split again.
    URI resolved = uri;
    resolved.SetLocalPath(ResolveAssignsInString(uri.LocalPath()));
    return resolved;
}

} // namespace IO
