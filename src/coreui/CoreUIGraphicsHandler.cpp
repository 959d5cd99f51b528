/*
 * Turns UI messages into calls on the thread's UI renderer, made before HandleMessage returns. The
 * message id picks the branch, and the message is cast to a type only after its id has matched.
 * Messages about the end of a particle, video, effect or load, and links to the cursor, go over as
 * counted pointers because the renderer stores them for later. Most other branches pass on only
 * the data they read from the message.
 */
#include "coreui/CoreUIGraphicsHandler.h"

#include "coreui/CoreUIRenderer.h"
#include "graphics/LinkElementToCursor.h"
#include "graphics/SetCursorElement.h"
#include "graphics/UnLinkElementFromCursor.h"
#include "ui/EffectFinished.h"
#include "ui/FlushAllUIElements.h"
#include "ui/FlushUIElement.h"
#include "ui/LoadFinished.h"
#include "ui/LoadUIGrayTexture.h"
#include "ui/LoadUITexture.h"
#include "ui/ParticleFinished.h"
#include "ui/RenderUIElements.h"
#include "ui/SetElementRender.h"
#include "ui/SetPause.h"
#include "ui/UnLoadUITexture.h"
#include "ui/UpdateUIElement.h"
#include "ui/VideoFinished.h"

CORVANE_IMPLEMENT_CLASS(CoreUIGraphicsHandler, "UIGH", Interface::InterfaceHandlerBase);

namespace {

// Keeps the hidden kinds as a list without duplicates: hiding a kind twice adds it once, so a
// single show removes it again, and showing a kind that is not listed changes nothing.
void CoreUIGraphicsHandlerSetKindHidden(Util::Array<int32_t>& skippedKinds, int32_t kind, bool hidden) {
    int index = skippedKinds.FindIndex(kind);
    if (hidden && index == -1) {
        skippedKinds.Append(kind);
    } else if (!hidden && index != -1) {
        skippedKinds.EraseIndex(index);
    }
}

} // namespace

bool CoreUIGraphicsHandler::HandleMessage(const Ptr<Messaging::Message>& message) {
    CoreUI::CoreUIRenderer* rendererPointer = CoreUI::CoreUIRenderer::Instance();
    // Without a renderer every message is refused, including those handled below, so false does
    // not always mean an unknown message type.
    if (rendererPointer == nullptr) {
        return false;
    }
    CoreUI::CoreUIRenderer& renderer = *rendererPointer;
    Messaging::Message& m = *message;
    if (m.CheckId(CoreUI::RenderUIElements::MessageId)) {
        renderer.UpdateElements(static_cast<CoreUI::RenderUIElements&>(m).GetElements());
    } else if (m.CheckId(CoreUI::FlushAllUIElements::MessageId)) {
        renderer.RemoveElementsByOwner(static_cast<CoreUI::FlushAllUIElements&>(m).GetOwnerId());
    } else if (m.CheckId(Graphics::SetCursorElement::MessageId)) {
        // Nothing on the graphics side reads what it carries.
    } else if (m.CheckId(CoreUI::FlushUIElement::MessageId)) {
        // The true asks for a fade: a record with a fade-out time above 0 moves to the fading
        // elements instead of just being dropped.
        renderer.RemoveElement(static_cast<CoreUI::FlushUIElement&>(m).GetElement(), true);
    } else if (m.CheckId(CoreUI::LoadUITexture::MessageId)) {
        auto& load = static_cast<CoreUI::LoadUITexture&>(m);
        renderer.LoadTexture(load.GetName(), load.GetKeep());
    } else if (m.CheckId(CoreUI::UnLoadUITexture::MessageId)) {
        auto& unload = static_cast<CoreUI::UnLoadUITexture&>(m);
        // Unloading takes the texture out of the renderer's table and discards it now; otherwise
        // only its keep flag is cleared and the entry stays.
        if (unload.GetUnload()) {
            renderer.UnloadTexture(unload.GetName());
        } else {
            renderer.ReleaseTexture(unload.GetName());
        }
    } else if (m.CheckId(CoreUI::UpdateUIElement::MessageId)) {
        renderer.ApplyElementUpdates(static_cast<CoreUI::UpdateUIElement&>(m).GetElements());
    } else if (m.CheckId(CoreUI::ParticleFinished::MessageId)) {
        renderer.AddParticleFinished(message.Cast<CoreUI::ParticleFinished>());
    } else if (m.CheckId(CoreUI::VideoFinished::MessageId)) {
        renderer.AddVideoFinished(message.Cast<CoreUI::VideoFinished>());
    } else if (m.CheckId(CoreUI::EffectFinished::MessageId)) {
        renderer.AddEffectFinished(message.Cast<CoreUI::EffectFinished>());
    } else if (m.CheckId(CoreUI::LoadFinished::MessageId)) {
        renderer.CaptureLastLevelTexture(message.Cast<CoreUI::LoadFinished>());
    } else if (m.CheckId(CoreUI::SetElementRender::MessageId)) {
        auto& render = static_cast<CoreUI::SetElementRender&>(m);
        // The list belongs to the renderer and is edited in place, so the change holds until
        // another message reverses it.
        CoreUIGraphicsHandlerSetKindHidden(renderer.GetSkippedKinds(), render.GetKind(), render.GetHidden());
    } else if (m.CheckId(Graphics::LinkElementToCursor::MessageId)) {
        renderer.LinkElementToCursor(message.Cast<Graphics::LinkElementToCursor>());
    } else if (m.CheckId(Graphics::UnLinkElementFromCursor::MessageId)) {
        renderer.UnLinkElementFromCursor(message.Cast<Graphics::UnLinkElementFromCursor>());
    } else if (m.CheckId(CoreUI::LoadUIGrayTexture::MessageId)) {
        renderer.LoadGrayTexture(static_cast<CoreUI::LoadUIGrayTexture&>(m).GetName());
    } else if (m.CheckId(CoreUI::SetPause::MessageId)) {
        renderer.SetPaused(static_cast<CoreUI::SetPause&>(m).GetPauseFlag());
    } else {
        return false;
    }
    return true;
}
