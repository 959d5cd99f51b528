#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/math/float2.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Messaging {
class Dispatcher;
}
class Canvas;
class Element;
class UIEvent;

// One top-level layout: a root canvas with its element tree, the texture its
// elements draw from, an anchor on the screen and the dispatcher that hands
// its elements' UI events to the views.
class Window : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Window);

public:
    enum XAlign : uint32_t { UnalignedX = 0, LeftSide = 1, CenterX = 2, RightSide = 3 };
    enum YAlign : uint32_t { UnalignedY = 0, UpSide = 1, CenterY = 2, DownSide = 3 };

    Window();

    // Attaches the window to the UI manager.
    virtual void Open();
    // Detaches the window and closes its tree; a closed window is not opened again.
    virtual void Close();
    // The texture is handed back in every case, also when already hidden.
    virtual void Hide();
    virtual void Show();
    virtual void Update();
    virtual void Render();
    virtual void SubmitRenderData();
    // Normalised point; false while closed or hidden.
    virtual bool Inside(const Math::float2& point) const;
    virtual void CollectElementsAt(const Math::float2& point, Util::Array<Ptr<Element>>& result) const;
    virtual Ptr<Element> FindTopElementAt(const Math::float2& point) const;
    // Lays the tree out and moves it to the window's anchor.
    virtual void ApplyAlignment();

    void LoadTexture();
    // Hands the event to the dispatcher, when there is one; synchronous.
    void PostEvent(const Ptr<UIEvent>& event);

    // Keywords of the layout file; anything else is fatal.
    static uint32_t StringToXAlign(const Util::String& keyword);
    static uint32_t StringToYAlign(const Util::String& keyword);
    // The value of a keyword; -1 when it is none.
    static int FindXAlign(const Util::String& keyword);
    static int FindYAlign(const Util::String& keyword);
    static Util::String XAlignToString(uint32_t value);
    static Util::String YAlignToString(uint32_t value);

    bool IsInputBlocked() const { return _inputBlocked; }
    void SetInputBlocked(bool blocked) { _inputBlocked = blocked; }
    bool IsOpen() const { return _isOpen; }
    bool IsHidden() const { return _hidden; }
    const Util::String& GetTitle() const { return _title; }
    void SetTitle(const Util::String& title) { _title = title; }
    const Util::String& GetTextureName() const { return _textureName; }
    void SetTextureName(const Util::String& name) { _textureName = name; }
    const Ptr<Canvas>& GetRootCanvas() const { return _rootCanvas; }
    void SetRootCanvas(const Ptr<Canvas>& canvas);
    const Ptr<Messaging::Dispatcher>& GetDispatcher() const { return _dispatcher; }
    void SetDispatcher(const Ptr<Messaging::Dispatcher>& dispatcher);
    uint32_t GetXAlign() const { return _xAlign; }
    void SetXAlign(uint32_t align) { _xAlign = align; }
    uint32_t GetYAlign() const { return _yAlign; }
    void SetYAlign(uint32_t align) { _yAlign = align; }
    int GetLayer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    double GetFadeInTime() const { return _fadeInTime; }
    void SetFadeInTime(double seconds) { _fadeInTime = seconds; }
    double GetFadeOutTime() const { return _fadeOutTime; }
    void SetFadeOutTime(double seconds) { _fadeOutTime = seconds; }
    bool GetDeferTextureUnload() const { return _deferTextureUnload; }
    void SetDeferTextureUnload(bool defer) { _deferTextureUnload = defer; }

protected:
    ~Window() override;

private:
    bool _inputBlocked = false;
    bool _isOpen = false;
    bool _hidden = false;
    Util::String _title;
    Util::String _textureName;
    Ptr<Canvas> _rootCanvas;
    Ptr<Messaging::Dispatcher> _dispatcher;
    uint32_t _xAlign = 0;
    uint32_t _yAlign = 0;
    int _layer = -1;
    double _fadeInTime = 0.0;
    double _fadeOutTime = 0.0;
    bool _deferTextureUnload = true;
};
