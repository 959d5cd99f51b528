#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"

// The game-side proxy of the UI renderer: UI elements and the 2D scene hand
// it what they draw, and it passes that on to the graphics side once a frame.
//
// TODO: the render records and the messages to the graphics side come with
// the UI renderer itself; until then texture requests are kept in order, so
// the game's callers can be checked.
class UIRenderer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(UIRenderer);
    CORVANE_DECLARE_SINGLETON(UIRenderer)

public:
    struct TextureRequest {
        enum class Kind { Preload, Unload };
        Kind kind;
        Util::String name;
    };

    UIRenderer();

    // Loads the texture and keeps it loaded.
    void PreloadTexture(const Util::String& name);
    void UnloadTexture(const Util::String& name);
    // Sends what the frame changed.
    void Flush();

    const Util::Array<TextureRequest>& GetTextureRequests() const { return _textureRequests; }

protected:
    ~UIRenderer() override;

private:
    Util::Array<TextureRequest> _textureRequests;
};

CORVANE_REGISTER_CLASS(UIRenderer);
