/*
 * Keeps a tree of rectangles on a virtual screen, animates it, tests points against it and turns
 * it into render records. AttachChild links and opens a child; Update steps the animators down the
 * tree, and Render sends records for the elements marked dirty. The setters write the rectangle or
 * the look and set a geometry or a render mark, which UpdateRenderData clears. Mouse hooks become
 * events posted to the window. Close undoes the opening: it closes the children, gives the id back
 * and cuts the links between parent and child.
 */
#include "ui/Element.h"

#include "foundation/core/Debug.h"
#include "graphics/DebugTextRenderer.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/LinkElementToCursor.h"
#include "graphics/UnLinkElementFromCursor.h"
#include "io/XmlReader.h"
#include "ui/UIAnimator.h"
#include "ui/UIElementFactory.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "ui/UISeams.h"
#include "ui/Window.h"

#include <cmath>
#include <numbers>
#include <utility>

CORVANE_IMPLEMENT_CLASS(Element, "UIEL", Core::RefCounted);

namespace {
// The comma expression registers the class as a side effect of initialising this constant; its
// value is not read.
[[maybe_unused]] const bool elementEnteredInRegistry = (Element::RegisterWithElementFactory(), true);
}

Element::Element() = default;

Element::~Element() = default;

void Element::RegisterWithElementFactory() {
    // A name already present keeps its class.
    UIElementFactory::Instance()->Register(&Element::RTTI, "Element");
}

void Element::ParseAttributes(const Ptr<IO::XmlReader>& reader) {
    _name = reader->GetString("id");
    if (reader->HasAttr("position")) {
        SetPosition(reader->GetFloat2("position"));
    }
    if (reader->HasAttr("size")) {
        SetSize(reader->GetFloat2("size"));
    }
    SetVisible(reader->GetOptBool("visible", true));
    SetEnabled(reader->GetOptBool("enabled", true));
    if (reader->HasAttr("defaultColor")) {
        Math::float4 color = reader->GetFloat4("defaultColor");
        // A sum over 4 can only be a colour written in 0..255.
        if (color.x() + color.y() + color.z() + color.w() > 4.0f) {
            color *= 1.0f / 255.0f;
        }
        SetColor(color);
    } else {
        // The member starts out black, so a node without the attribute needs white set here.
        SetColor(Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    if (reader->HasAttr("defaultUV")) {
        _uvRect = reader->GetFloat4("defaultUV");
        _renderDirty = true;
    }
    _ignoreInput = reader->GetOptBool("ignoreInput", false);
    _blinking = reader->GetOptBool("blinking", false);
    if (_blinking) {
        _blinkColor = reader->GetFloat4("blinkColor");
        _blinkTime = reader->GetFloat("blinkTime");
    }
}

void Element::SetVisible(bool visible) {
    if (visible == _visible) {
        return;
    }
    // Tested before the flag changes, so this holds only when an element that was on screen is
    // being hidden. The removal also marks the subtree dirty, which makes it send its records
    // again once it is shown.
    if (IsVisible() && _opened) {
        RemoveFromRenderer();
    }
    _visible = visible;
    _renderDirty = true;
}

void Element::SetPosition(const Math::float2& position) {
    SetCentre(Math::float2(position.x() / kScreenWidth, position.y() / kScreenHeight));
    _geometryDirty = true;
    _renderDirty = true;
}

void Element::SetSize(const Math::float2& size) {
    SetNormalisedSize(Math::float2(size.x() / kScreenWidth, size.y() / kScreenHeight));
    _geometryDirty = true;
    _renderDirty = true;
}

Math::float2 Element::GetSize() const {
    return Math::float2(_rect.width() * kScreenWidth, _rect.height() * kScreenHeight);
}

void Element::SetColor(const Math::float4& color) {
    if (color != _color) {
        _color = color;
        _renderDirty = true;
    }
}

void Element::Open() {
    if (_opened) {
        return;
    }
    UIManager* manager = UIManager::Instance();
    CORVANE_ASSERT_MSG(manager != nullptr, "Element::Open(): no UI manager on this thread");
    _opened = true;
    // A fixed id set before opening stays; otherwise the manager hands one out.
    if (!_fixedId) {
        _elementId = static_cast<uint32_t>(manager->NewElementId());
    }
}

void Element::Close() {
    if (!_opened) {
        return;
    }
    _attached = false;
    if (IsHovered()) {
        EndHover();
    }
    for (const Ptr<Element>& child : _children) {
        child->Close();
    }
    _children.Clear();
    // This release leaves the value of _elementId alone, so the flush below can still name the
    // record.
    ReleaseElementId();
    if (_visible) {
        if (UIRenderer* renderer = UIRenderer::Instance()) {
            renderer->FlushElement(_elementId);
        }
    }
    // Parent and child hold counted pointers to each other. Clearing the children above and the
    // parent here breaks that cycle; without it neither would ever be freed.
    _parent = nullptr;
    _window = nullptr;
    _opened = false;
}

void Element::RemoveChild(const Ptr<Element>& child) {
    // Keep the child alive while it closes: erasing may drop its last reference.
    const Ptr<Element> keep = child;
    keep->Close();
    // Looked up only after Close, so the index is right even if closing changed the list. A child
    // that is not in the list is closed all the same.
    const int index = _children.FindIndex(keep);
    if (index != -1) {
        _children.EraseIndex(index);
    }
}

Ptr<Element> Element::GetSelf() {
    return Ptr<Element>(this);
}

void Element::SetParent(const Ptr<Element>& parent) {
    _parent = parent;
}

void Element::SetWindow(const Ptr<Window>& window) {
    _window = window;
}

void Element::SetEnabled(bool enabled) {
    _enabled = enabled;
}

// Inlined into both updates: the element base's runs for every animated plain
// element in every frame.
[[gnu::always_inline]] inline void Element::StepAnimator(bool carryChildren, bool applyAngle) {
    // Taken out rather than copied: a copy costs two atomic count changes per
    // element and frame. It goes back below unless the element let it go.
    Ptr<UIAnimator> animator = std::move(_animator);
    // The animator must not be null: both callers test it before they step.
    UIAnimator& stepped = *animator;
    stepped.Update(static_cast<float>(UI::FrameTime()));
    // Read once, before the setters below run, so the whole step works with one answer.
    const bool running = stepped.IsBusy() && !stepped.IsFinished();
    const auto place = [this, carryChildren](const Math::float2& position) {
        if (carryChildren) {
            MoveTo(position);
        } else {
            SetPosition(position);
        }
    };
    if (stepped.IsMoving()) {
        place(stepped.GetPosition());
    }
    // Most animators only move: one test passes over the other channels.
    if (stepped.IsResizing() | stepped.IsColoring() | stepped.IsUVAnimating() | (applyAngle & stepped.IsRotating())) {
        ApplyAnimatorLook(stepped, applyAngle);
    }
    if (carryChildren) {
        // Picture elements redraw in every animated frame.
        _renderDirty = true;
    }
    if (!running) {
        if (stepped.IsMoving()) {
            // The last step places the element on the target itself, so it ends exactly there
            // whatever the interpolated position was.
            place(stepped.GetTargetPosition());
        }
        _animator = nullptr;
    } else if (!_animator) {
        _animator = std::move(animator);
    }
}

void Element::ApplyAnimatorLook(const UIAnimator& animator, bool applyAngle) {
    if (animator.IsResizing()) {
        SetSize(animator.GetSize());
    }
    if (animator.IsColoring()) {
        SetColor(animator.GetColor());
    }
    // The rectangle is written directly, so the render mark has to be set by hand; the size and
    // colour setters do it themselves.
    if (animator.IsUVAnimating()) {
        _uvRect = animator.GetUV();
        _renderDirty = true;
    }
    if (applyAngle && animator.IsRotating()) {
        SetAngle(animator.GetAngle());
    }
}

void Element::Update() {
    // The flag first: it spares the walk up the parents.
    if (!_updateWhenHidden && !IsVisible()) {
        return;
    }
    if (_animator) {
        StepAnimator(false, true);
    }
    // The size is read again in each pass, so children appended during an update are reached in
    // the same frame.
    for (int i = 0; i < _children.Size(); ++i) {
        _children[i]->Update();
    }
}

// Unlike StepAnimator this applies no channel and keeps a finished animator; reading the values
// and dropping it is left to the caller.
bool Element::AdvanceAnimator() {
    if (!_animator) {
        return false;
    }
    _animator->Update(static_cast<float>(UI::FrameTime()));
    return _animator->GetBusy() && !_animator->GetFinished();
}

void Element::UpdatePicture(bool applyAngle) {
    if (!IsVisible()) {
        return;
    }
    if (_animator) {
        StepAnimator(true, applyAngle);
    }
    for (int i = 0; i < _children.Size(); ++i) {
        _children[i]->Update();
    }
}

void Element::SetAnimator(const Ptr<UIAnimator>& animator) {
    _animator = animator;
}

void Element::Render() {
    UpdateRenderData();
    for (int i = 0; i < _children.Size(); ++i) {
        // The child's own flag is enough: a hidden parent is not rendered by this loop, so its
        // subtree is passed over with it.
        if (_children[i]->_visible) {
            _children[i]->Render();
        }
    }
    // The mark lasts until the next render pass; a button press or SetMouseOver sets it again.
    _mouseOver = false;
}

void Element::SubmitRenderData() {
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        // Sent on every call in plain white, without looking at the dirty marks, the element's
        // colour or its own layer.
        renderer->SubmitElement(_elementId, _rect, ComputeLayer(), Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    for (const Ptr<Element>& child : _children) {
        child->SubmitRenderData();
    }
    if (Debug::DebugTextRenderer::HasInstance()) {
        Debug::DebugTextRenderer::Instance()->DrawText(_name, Math::float4(1.0f, 1.0f, 1.0f, 1.0f), _rect.left,
                                                        _rect.top);
    }
}

bool Element::Inside(const Math::float2& point) const {
    return IsVisible() && _opened && !_ignoreInput && _rect.inside(point);
}

bool Element::InsidePixels(const Math::float2& point) const {
    if (!IsVisible() || !_opened || _ignoreInput) {
        return false;
    }
    // The edges count as inside: a centre of (100, 50) and a size of 40 by 20 accept x from 80 to
    // 120 and y from 40 to 60.
    const Math::float2 centre = GetPosition();
    const Math::float2 half = GetSize() * 0.5f;
    return centre.x() - half.x() <= point.x() && point.x() <= centre.x() + half.x() &&
           centre.y() - half.y() <= point.y() && point.y() <= centre.y() + half.y();
}

void Element::CollectElementsAt(const Math::float2& point, Util::Array<Ptr<Element>>& result) const {
    for (const Ptr<Element>& child : _children) {
        // The search goes down only through children that contain the point, so a descendant
        // sticking out of its parent is not found there. Descendants are appended before their
        // parent: a button in a panel gives button, then panel.
        if (child->Inside(point)) {
            child->CollectElementsAt(point, result);
            result.Append(child);
        }
    }
}

Ptr<Element> Element::FindTopElementAt(const Math::float2& point) const {
    // Backwards, because ComputeLayer gives later siblings higher layers; the first hit is the one
    // computed to lie on top.
    for (int i = _children.Size() - 1; i >= 0; --i) {
        const Ptr<Element>& child = _children[i];
        // Inside can be overridden, so the input and visibility tests hold here even if an
        // override leaves them out.
        if (child->Inside(point) && !child->_ignoreInput && child->IsVisible()) {
            return child;
        }
    }
    return nullptr;
}

void Element::OnMouseEnter(const Math::float2& /*position*/) {
    PostEvent(UIEvent::kMouseEnter, UIEvent::kNoButton);
}

void Element::OnMouseLeave() {
    PostEvent(UIEvent::kMouseLeave, UIEvent::kNoButton);
}

void Element::OnMouseOver() {
    PostEvent(UIEvent::kMouseOver, UIEvent::kNoButton);
}

void Element::OnButton0Down(const Math::float2& /*position*/) {
    // Set before the event is posted, so code that handles it finds the new state.
    _pressed = true;
    _mouseOver = true;
    PostEvent(UIEvent::kButtonDown, 0);
}

void Element::OnButton0Up(const Math::float2& /*position*/) {
    _pressed = false;
    PostEvent(UIEvent::kButtonUp, 0);
}

void Element::PostEvent(uint32_t type, uint32_t button) {
    if (!_window) {
        return;
    }
    Ptr<UIEvent> event = UIEvent::Create();
    event->SetElement(this);
    event->SetType(type);
    event->SetButton(button);
    // The window may be closed by whoever handles the event; keep it meanwhile.
    const Ptr<Window> window = _window;
    window->PostEvent(event);
}

void Element::RemoveFromRenderer() {
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->FlushElement(_elementId);
    }
    for (const Ptr<Element>& child : _children) {
        child->RemoveFromRenderer();
    }
    // With the record gone, the next render has to send it again even if nothing else changes.
    _renderDirty = true;
}

void Element::MoveTo(const Math::float2& position) {
    // Taken before the element moves. Going from (100, 100) to (130, 90) gives (30, -10), and a
    // child at (110, 120) lands on (140, 110).
    const Math::float2 delta = position - GetPosition();
    // The qualified call bypasses overrides, so one that itself calls MoveTo cannot recurse. The
    // children below do go through their own override; the base version moves no grandchildren.
    Element::SetPosition(position);
    for (const Ptr<Element>& child : _children) {
        child->SetPosition(child->GetPosition() + delta);
    }
}

void Element::SetCorners(const Util::FixedArray<Math::float2>& corners) {
    // Corners past the fourth are ignored, and a shorter array leaves the remaining ones as they
    // were.
    for (int i = 0; i < corners.Size() && i < 4; ++i) {
        _corners[i] = corners[i];
    }
    _geometryDirty = true;
}

void Element::AddChild(const Ptr<Element>& child) {
    _children.Append(child);
}

Math::float2 Element::CursorLinkOffset(const Math::float2& position) const {
    // Turns a centre into a top-left corner: (100, 50) with a size of 64 by 32 gives (68, 34).
    return position - GetSize() * 0.5f;
}

void Element::LinkToCursor(const Math::float2& position) {
    Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance();
    if (graphics == nullptr) {
        return;
    }
    const Math::float2 offset = CursorLinkOffset(position);
    Ptr<Graphics::LinkElementToCursor> message = Graphics::LinkElementToCursor::Create();
    message->SetElementId(_elementId);
    message->SetOffsetX(offset.x());
    message->SetOffsetY(offset.y());
    message->SetLinkFlag(_offsetInWindowPixels);
    graphics->Send(message);
}

void Element::UnlinkFromCursor() {
    Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance();
    if (graphics == nullptr) {
        return;
    }
    Ptr<Graphics::UnLinkElementFromCursor> message = Graphics::UnLinkElementFromCursor::Create();
    message->SetElementId(_elementId);
    graphics->Send(message);
}

void Element::LayoutChildren() {
    for (const Ptr<Element>& child : _children) {
        // Children first, while their centres are still relative. With centres 0.5, 0.1 and 0.05
        // down three levels, the grandchild becomes 0.15, then Offset moves the child to 0.6 and
        // the grandchild to 0.65. A second call would add the centres again, as _laidOut is not
        // tested.
        child->LayoutChildren();
        child->Offset(GetCentre());
    }
    _laidOut = true;
}

void Element::AttachChild(const Ptr<Element>& child) {
    _children.Append(child);
    child->_attached = true;
    child->SetParent(this);
    // The child gets the window this element has now; the base SetWindow does not pass a later one
    // down.
    child->SetWindow(_window);
    child->Open();
}

void Element::DetachChild(const Ptr<Element>& child) {
    const Ptr<Element> keep = child;
    // The child stays open and keeps its id. Attaching it elsewhere replaces its parent and
    // window, and the base Open then returns at once.
    keep->_attached = false;
    const int index = _children.FindIndex(keep);
    if (index != -1) {
        _children.EraseIndex(index);
    }
}

Ptr<Element> Element::FindChild(const Util::String& name) const {
    for (const Ptr<Element>& child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

bool Element::HasChild(const Ptr<Element>& child) const {
    return _children.FindIndex(child) != -1;
}

bool Element::IsVisible() const {
    for (const Element* element = this; element != nullptr; element = element->_parent.Get()) {
        if (!element->_visible) {
            return false;
        }
    }
    return true;
}

bool Element::IsEnabled() const {
    for (const Element* element = this; element != nullptr; element = element->_parent.Get()) {
        if (!element->_enabled) {
            return false;
        }
    }
    return true;
}

void Element::BeginHover() {
    if (UIManager* manager = UIManager::Instance()) {
        manager->SetHoverElement(this, true);
    }
}

void Element::EndHover() {
    if (UIManager* manager = UIManager::Instance()) {
        manager->SetHoverElement(this, false);
    }
}

bool Element::IsHovered() const {
    const UIManager* manager = UIManager::Instance();
    // The manager holds the single hover element, so hovering another one ends this state without
    // touching this element.
    return manager != nullptr && manager->GetHoverElement().Get() == this;
}

void Element::UpdateRenderData() {
    if (!_renderDirty && !_geometryDirty) {
        return;
    }
    if (_geometryDirty) {
        ComputeCornerPoints();
    }
    Util::String texture = _textureName;
    // An element without a texture of its own draws from its window's.
    if (texture.IsEmpty() && _window) {
        texture = _window->GetTextureName();
    }
    const float l = _uvRect.x();
    const float t = _uvRect.y();
    const float r = _uvRect.z();
    const float b = _uvRect.w();
    // Top-left, bottom-left, bottom-right, top-right: the same order as the corner points, or the
    // picture would be twisted on the quad.
    const Math::float2 uvs[4] = {Math::float2(l, t), Math::float2(l, b), Math::float2(r, b), Math::float2(r, t)};
    const int layer = RenderLayer();
    _renderDirty = false;
    _geometryDirty = false;
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->UpdateElement(_elementId, uvs, _cornerPoints, layer, _color, texture, 0, _angle);
    }
}

void Element::ComputeCornerPoints() {
    const Math::float2 size = GetSize();
    const Math::float2 position = GetPosition();
    const float radians = _angle * std::numbers::pi_v<float> / 180.0f;
    const float cosA = std::cos(radians);
    const float sinA = std::sin(radians);
    // True when no corners were set, and then the rectangle's are used.
    const bool ownCorners = _corners[0] == Math::float2() && _corners[1] == Math::float2() &&
                            _corners[2] == Math::float2() && _corners[3] == Math::float2();
    const float halfW = size.x() * 0.5f;
    const float halfH = size.y() * 0.5f;
    const Math::float2 rectCorners[4] = {
        Math::float2(-halfW, -halfH), Math::float2(-halfW, halfH),
        Math::float2(halfW, halfH), Math::float2(halfW, -halfH)};
    for (int i = 0; i < 4; ++i) {
        const Math::float2 local = ownCorners ? rectCorners[i] : _corners[i];
        // With y pointing down, a positive angle turns clockwise on screen: at 90 degrees a point
        // to the right of the centre moves below it.
        const float px = local.x() * cosA - local.y() * sinA + position.x();
        const float py = local.x() * sinA + local.y() * cosA + position.y();
        // Maps 0..1024 to -1..1 and flips y, then shifts by half a virtual pixel left and up:
        // (512, 384) becomes (-1/1024, 1/768).
        _cornerPoints[i].set(2.0f * px / kScreenWidth - 1.0f - 1.0f / kScreenWidth,
                             -(2.0f * py / kScreenHeight - 1.0f) + 1.0f / kScreenHeight, 0.0f, 1.0f);
    }
}

void Element::SetFixedElementId(uint32_t id) {
    CORVANE_ASSERT_MSG(id >= static_cast<uint32_t>(UIManager::kFirstFixedElementId),
                       "Element::SetFixedElementId(): the id is in the UI manager's range");
    if (_opened && !_fixedId) {
        // Must come before _fixedId is set, since ReleaseElementId does nothing for a fixed id.
        ReleaseElementId();
    }
    _elementId = id;
    _fixedId = true;
    _renderDirty = true;
}

void Element::ReleaseElementId() {
    if (_fixedId) {
        return;
    }
    if (UIManager* manager = UIManager::Instance()) {
        manager->FreeElementId(static_cast<int>(_elementId));
    }
}

int Element::ComputeLayer() const {
    int layer = 0;
    for (const Element* ancestor = _parent.Get(); ancestor != nullptr; ancestor = ancestor->_parent.Get()) {
        // Depth, place among the siblings and window layer add up: two ancestors, index 3 and a
        // window at 100 give 105. The ancestors' own indices do not count, so elements under
        // different parents can share a layer.
        ++layer;
    }
    if (_parent) {
        const Util::Array<Ptr<Element>>& siblings = _parent->_children;
        for (int i = 0; i < siblings.Size(); ++i) {
            if (siblings[i].Get() == this) {
                layer += i;
                break;
            }
        }
    }
    if (_window) {
        layer += _window->GetLayer();
    }
    return layer;
}

void Element::SetCentre(const Math::float2& centre) {
    const float halfW = _rect.width() * 0.5f;
    const float halfH = _rect.height() * 0.5f;
    _rect.set(centre.x() - halfW, centre.y() - halfH, centre.x() + halfW, centre.y() + halfH);
    // Only the geometry mark is set; SetPosition adds the render mark for classes that wait for
    // it.
    _geometryDirty = true;
}

void Element::SetNormalisedSize(const Math::float2& size) {
    // The size changes around the centre: at 0.5, a new width of 0.4 spans 0.3 to 0.7.
    const Math::float2 centre = GetCentre();
    _rect.set(centre.x() - size.x() * 0.5f, centre.y() - size.y() * 0.5f, centre.x() + size.x() * 0.5f,
              centre.y() + size.y() * 0.5f);
    _geometryDirty = true;
}

void Element::Offset(const Math::float2& offset) {
    SetCentre(GetCentre() + offset);
    for (const Ptr<Element>& child : _children) {
        child->Offset(offset);
    }
}

void Element::SetAngle(float degrees) {
    _angle = degrees;
    _geometryDirty = true;
}

void Element::SetFadeInTime(double seconds) {
    _fadeInTime = seconds;
    // Reaches only the children present now; one attached later keeps its own time.
    for (const Ptr<Element>& child : _children) {
        child->SetFadeInTime(seconds);
    }
}

void Element::SetFadeOutTime(double seconds) {
    _fadeOutTime = seconds;
    for (const Ptr<Element>& child : _children) {
        child->SetFadeOutTime(seconds);
    }
}

void Element::SetTextureName(const Util::String& name) {
    _textureName = name;
    // Marked even when the name is unchanged, unlike SetColor, so calling this every frame sends a
    // record every frame.
    _renderDirty = true;
}

void Element::SetUVRect(const Math::float4& uvRect) {
    _uvRect = uvRect;
    _renderDirty = true;
}
