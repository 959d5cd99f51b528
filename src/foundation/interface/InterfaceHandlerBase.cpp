/*
 * Registers the handler class that InterfaceBase::AttachHandler tests for before it passes on the
 * names.
 */
#include "foundation/interface/InterfaceHandlerBase.h"

namespace Interface {

CORVANE_IMPLEMENT_CLASS(Interface::InterfaceHandlerBase, "IFHB", Messaging::Handler);

InterfaceHandlerBase::InterfaceHandlerBase() = default;

InterfaceHandlerBase::~InterfaceHandlerBase() = default;

} // namespace Interface
