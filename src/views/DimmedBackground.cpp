/*
 * Darkens the scene behind an overlay screen and helps that screen set up its windows. Create only
 * prepares the quad; Attach and Remove put it on the stage and take it off as often as needed, and
 * Drop ends its use until the next Create. The static helpers keep no state and work on the view
 * or input manager alone.
 */
#include "views/DimmedBackground.h"

#include "foundation/core/Debug.h"
#include "gameplay/W2DInputManager.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/Window.h"
#include "views/ViewContainer.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DQuad.h"
#include "w2d/W2DStage.h"

DimmedBackground::DimmedBackground() = default;

// Takes nothing off the stage by itself, so the owner calls Remove or Drop first.
DimmedBackground::~DimmedBackground() = default;

void DimmedBackground::Create(int depth) {
    // Replaces the handle to any earlier quad. Call Drop before a second Create, or Remove can no
    // longer reach the old quad on its stage.
    _quad = W2D::W2DQuad::Create();
    _quad->colour = Math::float4(0.0f, 0.0f, 0.0f, kOpacity);
    _quad->position = Math::float4(0.0f, 0.0f, 0.0f, 1.0f);
    _quad->size = Math::float4(Element::kScreenWidth, Element::kScreenHeight, 0.0f, 1.0f);
    _quad->depth = depth;
    _quad->changed = true;
}

void DimmedBackground::Attach() {
    if (!_quad.IsValid() || _quad->IsAttached()) {
        return;
    }
    // With no world stage yet, the quad stays unattached and a later Attach tries again.
    const Ptr<W2D::W2DStage> stage = W2DGraphicsFeatureUnit::FindWorldStage();
    if (stage.IsValid()) {
        _quad->changed = true;
        stage->AttachEntity(_quad.Cast<W2D::W2DEntity>());
    }
}

void DimmedBackground::Remove() {
    if (_quad.IsValid() && _quad->IsAttached()) {
        // The stage is asked of the quad itself, so removal does not depend on which stage is the
        // world stage now.
        _quad->GetStage()->RemoveEntity(_quad.Cast<W2D::W2DEntity>());
    }
}

void DimmedBackground::Drop() {
    Remove();
    _quad = nullptr;
}

bool DimmedBackground::IsAttached() const {
    return _quad.IsValid() && _quad->IsAttached();
}

void DimmedBackground::SetSceneInput(bool enabled) {
    if (W2DInputManager* input = W2DInputManager::Instance()) {
        input->SetInputEnabled(enabled);
    }
}

void DimmedBackground::AdoptWindows(ViewContainer& view, int windowOrder) {
    // A copy: AttachWindow appends to the view's own lists.
    const Util::Array<Ptr<Window>> windows = view.GetOwnWindows();
    for (int i = 0; i < windows.Size(); i++) {
        // Entries are used without a null test: the view's own windows must all be valid here.
        windows[i]->SetLayer(windowOrder);
        view.AttachWindow(windows[i]);
    }
}

Ptr<Element> DimmedBackground::FindElement(const ViewContainer& view, const Util::String& name) {
    const Util::Array<Ptr<Window>>& windows = view.GetOwnWindows();
    // Only the first window is searched; an element in a later window counts as absent.
    if (windows.IsEmpty() || !windows[0].IsValid() || !windows[0]->GetRootCanvas().IsValid()) {
        return nullptr;
    }
    return windows[0]->GetRootCanvas()->FindChild(name);
}

Ptr<Element> DimmedBackground::RequireElement(const ViewContainer& view, const char* name) {
    Ptr<Element> element = FindElement(view, name);
    if (!element.IsValid()) {
        Core::Error("%s: layout '%s' has no element '%s'!", view.GetClassName().AsCharPtr(),
                    view.GetLayoutFile().AsCharPtr(), name);
    }
    return element;
}
