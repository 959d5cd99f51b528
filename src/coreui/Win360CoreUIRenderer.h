#pragma once

#include "coreui/CoreUIRendererBase.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/StringAtom.h"
#include "render/PrimitiveGroup.h"
#include "render/RenderBatch.h"

#include <cstdint>
#include <functional>

class Startup;
namespace CoreGraphics {
class ShaderInstance;
class VertexBuffer;
}

// The UI renderer on the drawing device: each frame it writes the draw list
// into one dynamic vertex buffer and draws it batch by batch, one pass each,
// fitting the 1024 x 768 picture into a larger full-screen display. It never
// sets clear flags: nothing clears the back buffer, and what no quad covers
// keeps the previous frame. Main thread only.
class Win360CoreUIRenderer : public CoreUIRendererBase {
    CORVANE_DECLARE_CLASS(Win360CoreUIRenderer);
    CORVANE_DECLARE_SINGLETON(Win360CoreUIRenderer)

public:
    static constexpr uint32_t kMaxVertices = 16384;
    static constexpr uint32_t kFloatsPerVertex = CoreUI::RenderBatch::kFloatsPerVertex;
    static constexpr uint32_t kVertexBytes = kFloatsPerVertex * sizeof(float);
    static constexpr double kSweepIntervalSec = 20.0;
    // Texture bytes a frame brings to the device ahead of their first draw,
    // and at least one texture, whatever its size. The number of frames the
    // hidden pictures take depends on this alone, the time of each on the
    // device: it is sized for the slowest the game draws on, a software one,
    // where 2 MB took about 10 ms of the main thread on the machines
    // measured, a third of a frame at 30 frames a second. A faster device
    // spends less of those frames.
    static constexpr uint64_t kUploadBytesPerFrame = 2ull << 20;

    Win360CoreUIRenderer();

    // Starts the branding, makes the vertex buffer and the three shader
    // instances (a missing shader is fatal), loads the border texture and
    // opens the draw list.
    void Open() override;
    void Close() override;
    // The frame's update: branding, emitters, effects, videos and the texture
    // sweep. The leading word is handed on unread.
    void Render(int32_t unused, double timeSec) override;
    // Writes the frame's vertices and draws every batch; while the start-up
    // picture shows, that picture alone, over the draw list's records, placed
    // and framed by the bars as the records are.
    virtual void Draw();
    void PostDraw() {}
    // Releases and recreates what lives in the device's default pool.
    void OnLostDevice();
    void OnResetDevice();

    // Six vertices of one quad at out, each corner shifted by half a pixel;
    // the caller counts them.
    void WriteQuad(float* out, Math::float2 uv0, Math::float2 uv1, Math::float2 uv2, Math::float2 uv3,
                   Math::float2 p0, Math::float2 p1, Math::float2 p2, Math::float2 p3, float z,
                   const Math::float4& color) const;

    double GetFrameTime() const { return _frameTime; }
    double GetLastRenderTime() const { return _lastRenderTime; }
    double GetLastSweepTime() const { return _lastSweepTime; }
    // Record kinds the drawing passes over, in the order they were hidden.
    Util::Array<int32_t>& GetSkippedKinds() { return _skippedKinds; }
    const Util::Array<int32_t>& GetSkippedKinds() const { return _skippedKinds; }
    // At least one texture a frame goes up, however large.
    void SetUploadBytesPerFrame(uint64_t bytes) { _uploadBytesPerFrame = bytes; }
    // While paused the frame's update advances no emitter, video or effect.
    void SetPaused(bool paused) { _paused = paused; }
    bool IsPaused() const { return _paused; }
    const Ptr<Startup>& GetStartup() const { return _startup; }
    const Util::Array<CoreUI::RenderBatch>& GetBatches() const { return _batches; }
    const Ptr<CoreGraphics::VertexBuffer>& GetVertexBuffer() const { return _vertexBuffer; }
    uint32_t GetNumVertices() const { return _numVertices; }
    // Vertices that did not fit into the buffer in the last frame.
    uint32_t GetDroppedVertices() const { return _droppedVertices; }
    // Whether the last frame hid everything under one opaque quad over the
    // whole screen (a loading screen's picture).
    bool IsScreenCovered() const { return _coverBatch >= 0; }
    const Ptr<CoreGraphics::ShaderInstance>& GetGuiShader() const { return _guiShader; }
    const Ptr<CoreGraphics::ShaderInstance>& GetQuadShader() const { return _quadShader; }
    const Ptr<CoreGraphics::ShaderInstance>& GetFullscreenShader() const { return _fullscreenShader; }
    // The shader instance of "shd:gui", "shd:quad" or "shd:fullscreen"; null for another name.
    Ptr<CoreGraphics::ShaderInstance> GetShaderInstance(const char* name) const;

protected:
    ~Win360CoreUIRenderer() override;

private:
    // What the element pass knows of the screen for the whole frame.
    struct Screen {
        DisplayFacts display;
        float ax = 0.0f;
        float ay = 0.0f;
        float sx = 1.0f;
        float sy = 1.0f;
        float left = 0.0f;
        float right = 0.0f;
        Math::matrix44 matrix;
        bool fitted = false;
    };

    void CreateVertexBuffer();
    // The records of the draw list; under the start-up picture, which is
    // then drawn over them and hides them.
    void ElementPass(bool underBranding);
    // Draws the record at index i through its kind's drawer, or a run of
    // quads starting there; returns the last index it took.
    int DrawRecord(int index, const Screen& screen, float depthDivisor, uint32_t room);
    int DrawQuads(int index, const Screen& screen, float depthDivisor, uint32_t room);
    // Writes one quad of a record unless it is clipped away; false when it
    // needed a room it did not have.
    bool WriteRecordQuad(const UIElementDrawRecord& draw, const Screen& screen, float depthDivisor, uint32_t room);
    // The display, its margins and the fitting of the virtual screen for the
    // frame; the margins go to the draw list too.
    Screen ReadScreen();
    // Moves a corner of the virtual screen (clip space, shifted by the half
    // pixel) to its place on a full-screen display, between the margins.
    void FitToScreen(Math::float4& corner, const Screen& screen) const;
    // The start-up picture alone, in the bars.
    void DrawBranding();
    // Appends the start-up picture's quad where the virtual screen lies on
    // the display; false without a picture yet.
    bool WriteBranding(const Screen& screen);
    // Vertices the bars and border tiles take; 0 when the picture fills the screen.
    uint32_t ScreenFittingVertices(const Screen& screen) const;
    void DrawScreenFitting(const Screen& screen);
    // Whether the quad hides every pixel of the screen under it: an opaque
    // texture at full alpha, over every pixel centre.
    bool CoversScreen(const Math::float4 (&corners)[4], const Math::float4& color,
                      const Ptr<Resources::ManagedTexture>& texture, const Screen& screen) const;
    // Brings the textures of the quads hidden under the cover into the
    // device, up to the frame's budget.
    void UploadHiddenTextures();
    void SignalLevelReady();
    bool TexturesReady() const;
    void Flush();
    void SweepTextures();
    bool IsKindSkipped(int32_t kind) const;
    float* WritePosition() const { return _vertices + _numVertices * kFloatsPerVertex; }
    // Adds what a drawer wrote, never past the buffer's end.
    void AddDrawn(uint32_t written, uint32_t room);

    float _halfPixelX = 0.0009765625f;
    float _halfPixelY = -0.0013020834f;
    double _frameTime = 0.0;
    double _lastSweepTime = 0.0;
    Util::Array<int32_t> _skippedKinds;
    Ptr<Startup> _startup;
    Util::Array<CoreUI::RenderBatch> _batches;
    Ptr<CoreGraphics::VertexBuffer> _vertexBuffer;
    Util::StringAtom _diffuseMapSemantic;
    CoreGraphics::PrimitiveGroup _primitiveGroup;
    uint32_t _numVertices = 0;
    Ptr<CoreGraphics::ShaderInstance> _guiShader;
    Ptr<CoreGraphics::ShaderInstance> _quadShader;
    Ptr<CoreGraphics::ShaderInstance> _fullscreenShader;
    double _lastRenderTime = 0.0;
    bool _paused = false;
    // The mapped buffer during the element pass.
    float* _vertices = nullptr;
    uint32_t _droppedVertices = 0;
    // Kind-1 and kind-5 records the quad drawing took this frame.
    uint32_t _levelRecords = 0;
    // The last quad of the frame that hides the whole screen: its batch and
    // first vertex, or -1. Nothing drawn before it can show.
    int _coverBatch = -1;
    uint32_t _coverFirstVertex = 0;
    uint64_t _uploadBytesPerFrame = kUploadBytesPerFrame;
    // A texture hidden under the cover may still wait for its upload.
    bool _hiddenUploadsPending = false;
};

CORVANE_REGISTER_CLASS(Win360CoreUIRenderer);
