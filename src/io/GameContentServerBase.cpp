/*
 * Publishes the server through a static pointer from construction to destruction; Open and Close
 * do not affect it.
 */
#include "io/GameContentServerBase.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::GameContentServerBase, "GCSB", Core::RefCounted);

constinit GameContentServerBase* GameContentServerBase::_instance = nullptr;

GameContentServerBase::GameContentServerBase() {
    _instance = this;
}

GameContentServerBase::~GameContentServerBase() {
    _instance = nullptr;
}

} // namespace Base
