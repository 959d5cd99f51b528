/*
 * Defines the UI event's constructor and destructor where Element is a complete type for its Ptr.
 */
#include "ui/UIEvent.h"

#include "ui/Element.h"

CORVANE_IMPLEMENT_CLASS(UIEvent, "UIEV", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(UIEvent);

UIEvent::UIEvent() = default;

UIEvent::~UIEvent() = default;
