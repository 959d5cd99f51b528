#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/math/rectangle.h"
#include "foundation/util/Array.h"
#include "foundation/util/FixedArray.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace IO {
class XmlReader;
}
class UIAnimator;
class Window;

// The base of every UI element. An element sits on the 1024 x 768 virtual
// screen: its rectangle is stored normalised (x / 1024, y / 768) and its
// position is the rectangle's centre; pixel values go in and out through the
// virtual operations. It draws itself as one kind-0 quad whose record it hands
// to the UI renderer proxy only when its geometry or look changed.
class Element : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Element);

public:
    static constexpr float kScreenWidth = 1024.0f;
    static constexpr float kScreenHeight = 768.0f;

    Element();

    // Enters the class into the UI element registry (once).
    static void RegisterWithElementFactory();

    // Reads the element's attributes from the node the reader stands on.
    virtual void ParseAttributes(const Ptr<IO::XmlReader>& reader);
    virtual void SetVisible(bool visible);
    // Pixels, centre. The getter is final: every element reads its rectangle
    // the same way, and frame passes ask it of many elements.
    virtual void SetPosition(const Math::float2& position);
    virtual Math::float2 GetPosition() const final {
        const Math::float2 centre = GetCentre();
        return Math::float2(centre.x() * kScreenWidth, centre.y() * kScreenHeight);
    }
    virtual void SetSize(const Math::float2& size);
    virtual Math::float2 GetSize() const;
    virtual void SetColor(const Math::float4& color);
    // The layout parser calls it once the node's children are attached.
    virtual void OnChildrenParsed() {}
    // Takes an element id (once).
    virtual void Open();
    // Takes the element and its subtree off the screen, releases the children
    // and gives the id back; nothing for an element that is not open.
    virtual void Close();
    virtual void RemoveChild(const Ptr<Element>& child);
    virtual Ptr<Element> GetSelf();
    virtual void SetParent(const Ptr<Element>& parent);
    virtual void SetWindow(const Ptr<Window>& window);
    virtual void Update();
    virtual void Render();
    // Debug aid: a plain record of the rectangle for this element and its subtree.
    virtual void SubmitRenderData();
    // Normalised point.
    virtual bool Inside(const Math::float2& point) const;
    virtual bool InsidePixels(const Math::float2& point) const;
    virtual void CollectElementsAt(const Math::float2& point, Util::Array<Ptr<Element>>& result) const;
    // Only direct children are searched; null when none.
    virtual Ptr<Element> FindTopElementAt(const Math::float2& point) const;
    virtual void SetEnabled(bool enabled);

    // Mouse hooks (normalised positions); the UI manager's input routing calls them.
    virtual void OnMouseEnter(const Math::float2& position);
    virtual void OnMouseLeave();
    virtual void OnMouseOver();
    virtual void OnButton0Down(const Math::float2& position);
    virtual void OnButton0Pressed(const Math::float2& /*position*/) {}
    virtual void OnButton0Up(const Math::float2& position);
    virtual void OnButton2Down(const Math::float2& /*position*/) {}
    virtual void OnButton2Pressed(const Math::float2& /*position*/) {}
    virtual void OnButton2Up(const Math::float2& /*position*/) {}
    virtual void OnButton1Down(const Math::float2& /*position*/) {}
    virtual void OnButton1Pressed(const Math::float2& /*position*/) {}
    virtual void OnButton1Up(const Math::float2& /*position*/) {}
    virtual void OnHoverBegin() {}
    virtual void OnHoverEnd() {}

    // Takes this element's and its descendants' records off the screen.
    virtual void RemoveFromRenderer();
    // Moves the centre to the pixel point; each child follows through its SetPosition.
    virtual void MoveTo(const Math::float2& position);
    // Corner positions in pixels relative to the centre (top-left, bottom-left,
    // bottom-right, top-right); all zero means the rectangle's own corners.
    virtual void SetCorners(const Util::FixedArray<Math::float2>& corners);
    // Appends the child and nothing else: no parent, window or id.
    virtual void AddChild(const Ptr<Element>& child);
    // Asks the graphics side to draw the element at the mouse, shifted by
    // CursorLinkOffset(position).
    virtual void LinkToCursor(const Math::float2& position);
    virtual void UnlinkFromCursor();
    // Makes positions written relative to the parents' centres absolute.
    virtual void LayoutChildren();
    // A fixed id that keys the element's records in the renderer: the id the
    // element took goes back to the UI manager, and the fixed one is never
    // handed out or given back (the manager's ids stay below
    // UIManager::kFirstFixedElementId).
    virtual void SetFixedElementId(uint32_t id);

    // Appends the child, then gives it its parent and window and opens it.
    void AttachChild(const Ptr<Element>& child);
    // Takes the child out of the tree without closing it.
    void DetachChild(const Ptr<Element>& child);
    // First direct child of that name; null when none.
    Ptr<Element> FindChild(const Util::String& name) const;
    bool HasChild(const Ptr<Element>& child) const;
    // Own flag and every ancestor's.
    bool IsVisible() const;
    bool IsEnabled() const;
    const Ptr<Window>& GetWindow() const { return _window; }
    const Ptr<Element>& GetParent() const { return _parent; }
    const Util::Array<Ptr<Element>>& GetChildren() const { return _children; }

    void BeginHover();
    void EndHover();
    bool IsHovered() const;

    // Builds and hands over the render record when something changed.
    void UpdateRenderData();
    int ComputeLayer() const;
    void SetCentre(const Math::float2& centre);
    Math::float2 GetCentre() const {
        return Math::float2((_rect.left + _rect.right) * 0.5f, (_rect.top + _rect.bottom) * 0.5f);
    }
    void SetNormalisedSize(const Math::float2& size);
    // Moves this element and every descendant (normalised units).
    void Offset(const Math::float2& offset);
    void SetAngle(float degrees);
    float GetAngle() const { return _angle; }
    void SetFadeInTime(double seconds);
    void SetFadeOutTime(double seconds);
    double GetFadeInTime() const { return _fadeInTime; }
    double GetFadeOutTime() const { return _fadeOutTime; }
    // The offset a cursor link carries: the point minus half the element's size.
    Math::float2 CursorLinkOffset(const Math::float2& position) const;

    const Util::String& GetName() const { return _name; }
    void SetName(const Util::String& name) { _name = name; }
    const Util::String& GetTextureName() const { return _textureName; }
    void SetTextureName(const Util::String& name);
    const Math::float4& GetColor() const { return _color; }
    const Math::float4& GetUVRect() const { return _uvRect; }
    void SetUVRect(const Math::float4& uvRect);
    const Math::rectangle& GetRect() const { return _rect; }
    const Math::float4* GetCornerPoints() const { return _cornerPoints; }
    uint32_t GetElementId() const { return _elementId; }
    int GetLayer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    bool IsOpen() const { return _opened; }
    // Update advances it and drops it once it is no longer busy.
    const Ptr<UIAnimator>& GetAnimator() const { return _animator; }
    void SetAnimator(const Ptr<UIAnimator>& animator);
    bool IsLaidOut() const { return _laidOut; }
    bool IsAttached() const { return _attached; }
    bool GetOwnVisible() const { return _visible; }
    // A ParticleElement (or one derived from it): a flag, as containers ask every child every frame.
    bool IsParticle() const { return _particle; }
    bool IsBlinking() const { return _blinking; }
    float GetBlinkTime() const { return _blinkTime; }
    const Math::float4& GetBlinkColor() const { return _blinkColor; }
    bool IsPickable() const { return _pickable; }
    void SetPickable(bool pickable) { _pickable = pickable; }
    bool IsPressed() const { return _pressed; }
    bool IsMouseOver() const { return _mouseOver; }
    void SetMouseOver(bool over) { _mouseOver = over; }
    bool IgnoresInput() const { return _ignoreInput; }
    void SetIgnoreInput(bool ignore) { _ignoreInput = ignore; }
    bool IsRenderDirty() const { return _renderDirty; }
    void SetRenderDirty() { _renderDirty = true; }
    bool IsGeometryDirty() const { return _geometryDirty; }
    bool GetUpdateWhenHidden() const { return _updateWhenHidden; }
    void SetUpdateWhenHidden(bool update) { _updateWhenHidden = update; }
    bool GetOffsetInWindowPixels() const { return _offsetInWindowPixels; }
    void SetOffsetInWindowPixels(bool inWindowPixels) { _offsetInWindowPixels = inWindowPixels; }

protected:
    ~Element() override;

    // Hands the UI event of that type (and button) to the window, when there is one.
    void PostEvent(uint32_t type, uint32_t button);

    // Advances the animator by the frame time and reports whether it is
    // still running (false also when there is none).
    bool AdvanceAnimator();
    // One animator step: each running channel is applied (the angle only when
    // asked) and the animator is dropped after a last move to its target. With
    // carryChildren the element moves by MoveTo, so its children follow, and
    // its record is rebuilt in every animated frame.
    void StepAnimator(bool carryChildren, bool applyAngle);
    // The size, colour, texture rectangle and (when asked) angle of a step, in this order.
    void ApplyAnimatorLook(const UIAnimator& animator, bool applyAngle);
    // The picture elements' update: nothing while hidden up the chain (children
    // included, whatever updateWhenHidden says), else the animator step that
    // carries the children, then the children.
    void UpdatePicture(bool applyAngle);
    // The four corners in clip space, from the position, size, angle and corners.
    void ComputeCornerPoints();
    // The own layer when one is set, else one above the computed layer.
    int RenderLayer() const { return _layer != -1 ? _layer : ComputeLayer() + 1; }
    // Close gives the id back to the UI manager's free list here.
    virtual void ReleaseElementId();

    int _layer = -1;
    Ptr<UIAnimator> _animator;
    Util::String _textureName;
    Util::String _name;
    bool _visible = true;
    bool _enabled = true;
    bool _opened = false;
    bool _laidOut = false;
    uint32_t _elementId = 0;
    Ptr<Element> _parent;
    Ptr<Window> _window;
    Util::Array<Ptr<Element>> _children;
    Math::float2 _corners[4];
    Math::float4 _cornerPoints[4];
    float _angle = 0.0f;
    Math::float4 _color{0.0f, 0.0f, 0.0f, 1.0f};
    Math::float4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Math::rectangle _rect;
    bool _blinking = false;
    float _blinkTime = 0.0f;
    Math::float4 _blinkColor{0.0f, 0.0f, 0.0f, 1.0f};
    double _fadeInTime = 0.0;
    double _fadeOutTime = 0.0;
    bool _pickable = false;
    bool _pressed = false;
    bool _mouseOver = false;
    bool _ignoreInput = false;
    bool _renderDirty = true;
    bool _geometryDirty = true;
    bool _attached = false;
    bool _updateWhenHidden = false;
    bool _offsetInWindowPixels = true;
    bool _fixedId = false;
    bool _particle = false;
};
