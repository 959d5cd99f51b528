#include "coreui/CoreUIGraphicsHandler.h"

#include "graphics/LinkElementToCursor.h"
#include "graphics/SetCursorElement.h"
#include "graphics/UnLinkElementFromCursor.h"

CORVANE_IMPLEMENT_CLASS(CoreUIGraphicsHandler, "UIGH", Interface::InterfaceHandlerBase);

bool CoreUIGraphicsHandler::HandleMessage(const Ptr<Messaging::Message>& message) {
    return message->CheckId(Graphics::SetCursorElement::MessageId) || message->CheckId(Graphics::LinkElementToCursor::MessageId) ||
           message->CheckId(Graphics::UnLinkElementFromCursor::MessageId);
}
