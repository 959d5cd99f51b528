/*
 * Draws a mouse cursor from the images inside a container element and ties those images to the
 * pointer by messages to the graphics side. AddChild has to come first, since rendering, linking
 * and unlinking all take their images from the first container through GetImages. Without a
 * container they do nothing.
 */
#include "ui/Cursor.h"

#include "foundation/core/Debug.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/LinkElementToCursor.h"
#include "graphics/UnLinkElementFromCursor.h"
#include "ui/UIElementFactory.h"

CORVANE_IMPLEMENT_CLASS(Cursor, "CURS", Element);

namespace {
[[maybe_unused]] const bool cursorEnteredInRegistry = (Cursor::RegisterWithElementFactory(), true);
}

Cursor::Cursor() {
    // Holds until AddChild takes over the container's layer.
    _layer = kCursorLayer;
    _renderDirty = true;
}

Cursor::~Cursor() = default;

void Cursor::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&Cursor::RTTI, "Cursor");
}

void Cursor::Update() {}

void Cursor::Render() {
    // A copy, so the loop stays valid if the image list changes while drawing. The images are
    // rendered directly, without going through the container's own Render.
    const Util::Array<Ptr<Element>> images = GetImages();
    for (const Ptr<Element>& image : images) {
        image->Render();
    }
}

void Cursor::AddChild(const Ptr<Element>& container) {
    _children.Append(container);
    _name = container->GetName();
    _layer = container->GetLayer();
    _renderDirty = true;
    SetWindow(container->GetWindow());
    const Util::Array<Ptr<Element>>& images = container->GetChildren();
    for (int i = 0; i < images.Size(); ++i) {
        // Each image gets a layer of its own, counting down in child order: a container on layer
        // 100 with three images gives 100, 99 and 98.
        images[i]->SetLayer(container->GetLayer() - i);
        images[i]->SetRenderDirty();
    }
}

void Cursor::LinkToCursor(const Math::float2& offset) {
    Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance();
    const Util::Array<Ptr<Element>>& images = GetImages();
    if (graphics == nullptr || images.IsEmpty()) {
        return;
    }
    // A non-empty image list proves that _children[0] exists.
    const Ptr<Element> arrow = _children[0]->FindChild("arrow");
    if (!arrow) {
        Core::Warning("Cursor::LinkToCursor(): cursor '%s' has no image named 'arrow'; each image is linked by its "
                      "own top-left corner\n",
                      _name.AsCharPtr());
    }
    for (const Ptr<Element>& image : images) {
        const Math::float2 size = image->GetSize();
        // The arrow itself, and each image when there is no arrow, is linked by minus half its
        // size, so 32 x 32 gives (-16, -16); the offset argument plays no part here.
        Math::float2 link(-size.x() * 0.5f, -size.y() * 0.5f);
        if (arrow && image != arrow) {
            const Math::float2 arrowPosition = arrow->GetPosition();
            const Math::float2 arrowSize = arrow->GetSize();
            const Math::float2 position = image->GetPosition();
            // With offset (0, 0), a 32 x 32 arrow at (100, 100) and an image at (110, 90), the
            // link is (0 - 110 + 100 - 16, 0 - 90 + 100 - 16) = (-26, -6).
            link = Math::float2(offset.x() - position.x() + arrowPosition.x() - arrowSize.x() * 0.5f,
                                offset.y() - position.y() + arrowPosition.y() - arrowSize.y() * 0.5f);
        }
        Ptr<Graphics::LinkElementToCursor> message = Graphics::LinkElementToCursor::Create();
        message->SetElementId(image->GetElementId());
        message->SetOffsetX(link.x());
        message->SetOffsetY(link.y());
        graphics->Send(message);
    }
}

void Cursor::UnlinkFromCursor() {
    Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance();
    if (graphics == nullptr) {
        return;
    }
    for (const Ptr<Element>& image : GetImages()) {
        Ptr<Graphics::UnLinkElementFromCursor> message = Graphics::UnLinkElementFromCursor::Create();
        message->SetElementId(image->GetElementId());
        graphics->Send(message);
    }
}

const Util::Array<Ptr<Element>>& Cursor::GetImages() const {
    // Static because the function returns a reference, which would dangle if the empty array were
    // a local.
    static const Util::Array<Ptr<Element>> cursorNoImages;
    return _children.IsEmpty() ? cursorNoImages : _children[0]->GetChildren();
}
