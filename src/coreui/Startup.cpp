/*
 * Shows still pictures full screen one after another by adding one textured quad a frame to a
 * vertex buffer that the caller has mapped. LoadBrandingList fills the dictionary of pictures and
 * has to run before Update has anything to step through. Update moves the current index on by the
 * frame time, and Write draws the picture that index names. The index is -1 until the first Update
 * that finds pictures. Discard empties the dictionary, after which Write refuses to draw.
 */
#include "coreui/Startup.h"

#include "coreui/CoreUIRendererBase.h"
#include "foundation/core/Debug.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "io/TextReader.h"
#include "io/URI.h"
#include "io/Win360FSWrapper.h"
#include "render/ManagedTexture.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

#include <algorithm>
#include <string>
#include <vector>

CORVANE_IMPLEMENT_CLASS(Startup, "STRT", Core::RefCounted);

namespace {

// One vertex of the picture, which shows the upper three quarters of a
// 1024 x 1024 texture.
void StartupWriteVertex(float*& out, float x, float y, float u, float v) {
    // Position with z at 0, opaque white, then the texture coordinates: nine floats in the order
    // the renderer's vertex layout reads them.
    const float values[9] = {x, y, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, u, v};
    std::copy(values, values + 9, out);
    out += 9;
}

} // namespace

Startup::Startup() {
    CORVANE_CONSTRUCT_SINGLETON;
}

Startup::~Startup() {
    CORVANE_DESTRUCT_SINGLETON;
}

void Startup::LoadBrandingList(const Util::String& fileName) {
    _active = true;
    // An existing folder counts as success even with no pictures in it, so the list file is read
    // only when the folder cannot be used.
    if (!LoadBrandingFolder()) {
        LoadListFile(fileName);
    }
    // Nothing to show: waiting for a picture would keep the game's screens
    // from ever being drawn.
    if (_screens.IsEmpty()) {
        _active = false;
    }
}

bool Startup::LoadBrandingFolder() {
    IO::AssignRegistry* assigns = IO::AssignRegistry::Instance();
    if (assigns == nullptr) {
        return false;
    }
    const Util::String path = IO::URI("root:branding").GetHostAndLocalPath();
    if (!Win360::Win360FSWrapper::DirectoryExists(path)) {
        return false;
    }
    // The JPEG pictures by name, then the PNG pictures by name.
    for (const char* pattern : {"*.jpg", "*.png"}) {
        const Util::Array<Util::String> files = Win360::Win360FSWrapper::ListFiles(path, pattern);
        std::vector<std::string> names;
        for (const Util::String& file : files) {
            names.emplace_back(file.AsCharPtr());
        }
        // Plain byte order: "10.jpg" comes before "2.jpg", and capitals come before small letters.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            Util::String id("root:branding/");
            id.Append(name.c_str());
            AddScreen(id, kFolderScreenTimeSec);
        }
    }
    return true;
}

void Startup::LoadListFile(const Util::String& fileName) {
    Util::String uri("export:");
    uri.Append(fileName);
    Ptr<IO::TextReader> reader = IO::TextReader::Create();
    IO::IoServer* io = IO::IoServer::Instance();
    // Through the IO server, so that a mounted archive shadows the loose file.
    Ptr<IO::Stream> stream = io != nullptr ? io->CreateStream(IO::URI(uri)) : Ptr<IO::Stream>();
    if (stream.IsValid()) {
        reader->SetStream(stream);
    }
    // On failure no picture is added, so LoadBrandingList ends the sequence at once.
    if (!stream.IsValid() || !reader->Open()) {
        Core::Warning("\nError opening '%s'\n", fileName.AsCharPtr());
        return;
    }
    Util::Array<Util::String> tokens;
    while (!reader->Eof()) {
        Util::String line = reader->ReadLine();
        line.Trim("\r\n");
        // Only lines of exactly two tokens count. The line "logo 2.5" gives
        // "textures:branding/logo.jpg" for 2.5 s; quotes keep a name with blanks in one token.
        if (line.Tokenize(" \t", '"', tokens) != 2) {
            continue;
        }
        Util::String path("textures:branding/");
        path.Append(tokens[0]);
        path.Append(".jpg");
        Core::Printf("--------%s\n", path.AsCharPtr());
        // The time is also the sort key: a 5 s line followed by a 2 s line shows the 2 s picture
        // first.
        AddScreen(path, static_cast<double>(tokens[1].AsFloat()));
    }
    reader->Close();
}

void Startup::AddScreen(const Util::String& resourceId, double timeSec) {
    Resources::ResourceManager* manager = Resources::ResourceManager::Instance();
    if (manager == nullptr || !manager->IsOpen()) {
        return;
    }
    Ptr<Resources::ManagedTexture> texture =
        manager->CreateManagedResource(CoreGraphics::Texture::RTTI, resourceId).Cast<Resources::ManagedTexture>();
    _screens.Add(timeSec, texture);
}

void Startup::Update(double timeSec) {
    if (_currentIndex == -1) {
        if (_screens.IsEmpty()) {
            return;
        }
        _currentIndex = 0;
        _screenStartTime = timeSec;
    }
    // At most one picture is passed per call. One started at 10.0 s with a time of 3 s still shows
    // at 13.0 s and goes on the first frame after that.
    if (timeSec - _screenStartTime > _screens.KeyAtIndex(_currentIndex)) {
        ++_currentIndex;
        _screenStartTime = timeSec;
        // The last picture stays current while the draw list is empty. Its start time was just
        // reset, so the list is looked at again only after the picture's whole time has run once
        // more.
        if (_currentIndex == _screens.Size()) {
            _currentIndex = _screens.Size() - 1;
            const CoreUIRendererBase* drawList = CoreUIRendererBase::Instance();
            _active = drawList == nullptr || drawList->GetNumElements() == 0;
            if (!_active) {
                Discard();
            }
        }
    }
}

bool Startup::Write(float* vertices, Util::Array<CoreUI::RenderBatch>& batches, uint32_t& numVertices, uint32_t capacity,
                    const Math::float4& area) {
    // The capacity counts vertices from the start of the buffer, not those left after numVertices.
    if (_currentIndex == -1 || _currentIndex >= _screens.Size() || capacity < numVertices + 6) {
        return false;
    }
    float* out = vertices + numVertices * 9;
    const float left = area.x();
    const float top = area.y();
    const float right = area.z();
    const float bottom = area.w();
    StartupWriteVertex(out, left, top, 0.0f, 0.0f);
    StartupWriteVertex(out, left, bottom, 0.0f, 0.75f);
    StartupWriteVertex(out, right, top, 1.0f, 0.0f);
    StartupWriteVertex(out, left, bottom, 0.0f, 0.75f);
    StartupWriteVertex(out, right, bottom, 1.0f, 0.75f);
    StartupWriteVertex(out, right, top, 1.0f, 0.0f);
    CoreUI::RenderBatch batch;
    batch.firstVertex = numVertices;
    batch.vertexCount = 6;
    batch.texture = _screens.ValueAtIndex(_currentIndex);
    batches.Append(batch);
    numVertices += 6;
    return true;
}

// The index is left as it was; with no entries it lies past the end, which is how Write knows to
// stop.
void Startup::Discard() {
    Resources::ResourceManager* manager = Resources::ResourceManager::Instance();
    for (int i = 0; i < _screens.Size(); ++i) {
        if (manager != nullptr && _screens.ValueAtIndex(i).IsValid()) {
            manager->DiscardManagedResource(_screens.ValueAtIndex(i).Cast<Resources::ManagedResource>());
        }
    }
    _screens.Clear();
}
