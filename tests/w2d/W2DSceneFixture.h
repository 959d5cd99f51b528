#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/util/FourCC.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "io/MemoryStream.h"
#include "ui/UIGraphicsRecorder.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DModel.h"
#include "w2d/W2DModelLoader.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"

namespace W2DTest {

// Little-endian bytes of a hand-made ".wmdl" file, record by record.
class Bytes {
public:
    Bytes& U16(uint16_t v) {
        _bytes.push_back(static_cast<char>(v & 0xFF));
        _bytes.push_back(static_cast<char>(v >> 8));
        return *this;
    }
    Bytes& U32(uint32_t v) {
        for (int i = 0; i < 4; i++) {
            _bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    Bytes& F32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, sizeof(v));
        return U32(v);
    }
    Bytes& Tag(const char (&code)[5]) { return U32(Util::FourCC(code).AsUInt()); }
    Bytes& Text(const std::string& text) {
        U16(static_cast<uint16_t>(text.size()));
        _bytes += text;
        return *this;
    }
    Bytes& Raw(const std::string& raw) {
        _bytes += raw;
        return *this;
    }
    // Magic and version 1.
    Bytes& Head() { return Tag("WMDL").U32(1); }
    // A "WPTS" record of the four corners of x y w h at z 0, w as given.
    Bytes& Rect(float x, float y, float w, float h, uint16_t count = 4, float pointW = 7.0f) {
        Tag("WPTS").U16(count);
        const float corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        for (const auto& c : corners) {
            F32(c[0]).F32(c[1]).F32(0.0f).F32(pointW);
        }
        return *this;
    }
    Bytes& UVs(float u0, float v0, float u1, float v1) {
        return Tag("WUVS").U16(4).F32(u0).F32(v0).F32(u1).F32(v0).F32(u1).F32(v1).F32(u0).F32(v1);
    }
    const std::string& Get() const { return _bytes; }

private:
    std::string _bytes;
};

// A closed memory stream holding the bytes under the URI.
inline Ptr<IO::Stream> StreamOf(const std::string& bytes, const char* uri = "file:///models/test.wmdl") {
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    stream->SetURI(IO::URI(uri));
    stream->SetAccessMode(IO::Stream::WriteAccess);
    stream->Open();
    stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream->Close();
    return stream.Cast<IO::Stream>();
}

// A model set up from the bytes through its loader.
// The model and its loader hold each other: the pair is broken even when a
// test's report sink throws out of the load.
inline Ptr<W2D::W2DModel> ModelFrom(const std::string& bytes) {
    struct Pair {
        ~Pair() { model->SetLoader(nullptr); }
        Ptr<W2D::W2DModel> model = W2D::W2DModel::Create();
        Ptr<W2D::W2DModelLoader> loader = W2D::W2DModelLoader::Create();
    } pair;
    pair.model->SetLoader(pair.loader.Cast<Resources::ResourceLoader>());
    const bool loaded = pair.loader->SetupModelFromStream(StreamOf(bytes));
    EXPECT_TRUE(loaded);
    return pair.model;
}

// The scene as the game has it on the main thread: an IO server, the UI
// manager that hands out element ids, the renderer proxy with a recording
// graphics side, and a 2D server with its "worldstage". "wmdl:" points at
// the given folder.
class Scene {
public:
    explicit Scene(const std::string& modelFolder = CORVANE_BUILD_DIR "/datatree/export_win32/w2dmodels/levels")
        : io(IO::IoServer::Create()), manager(UIManager::Create()), renderer(UIRenderer::Create()),
          server(W2D::W2DServer::Create()) {
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + modelFolder).c_str()));
        server->Open();
        stage = server->CreateStage("worldstage");
    }
    ~Scene() {
        for (int i = stage->GetEntities().Size() - 1; i >= 0; i--) {
            stage->RemoveEntity(stage->GetEntities()[i]);
        }
        server->Close();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // An entity of the model, attached to the world stage.
    Ptr<W2D::W2DEntity> Attach(const char* modelName) {
        Ptr<W2D::W2DEntity> entity = W2D::W2DEntity::Create();
        entity->modelName = modelName;
        stage->AttachEntity(entity);
        return entity;
    }
    // How many records reached the proxy since the last call (first records
    // and updates alike); sends the frame's records on and forgets the log.
    int TakeHandedOver() {
        const int flushed = static_cast<int>(graphics.Log({"flie"}).size());
        const int handed = renderer->GetUpdates().Size() + renderer->GetKnown().Size() - _knownBefore + flushed;
        renderer->Flush();
        _knownBefore = renderer->GetKnown().Size();
        graphics.Clear();
        return handed;
    }
    // What the proxy holds for the element id: the record of the latest
    // update not yet sent on, else the first one; null when it has none.
    const UIElementRenderData* Record(uint32_t elementId) const {
        const int32_t id = static_cast<int32_t>(elementId);
        // The latest of several updates of one id is its last pair.
        const Util::Dictionary<int32_t, UIElementRenderData>& updates = renderer->GetUpdates();
        for (int i = updates.Size() - 1; i >= 0; i--) {
            if (updates.KeyAtIndex(i) == id) {
                return &updates.ValueAtIndex(i);
            }
        }
        return renderer->GetKnown().Contains(id) ? &renderer->GetKnown()[id] : nullptr;
    }

    UITest::GraphicsRecorder graphics;
    Ptr<IO::IoServer> io;
    Ptr<UIManager> manager;
    Ptr<UIRenderer> renderer;
    Ptr<W2D::W2DServer> server;
    Ptr<W2D::W2DStage> stage;

private:
    int _knownBefore = 0;
};

} // namespace W2DTest
