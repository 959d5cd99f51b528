/*
 * Registers the class and ties its singleton to the object's lifetime.
 */
#include "game/GameTimeSource.h"

CORVANE_IMPLEMENT_CLASS(GameTimeSource, "TSRC", Win32TimeSource);

GameTimeSource::GameTimeSource() {
    CORVANE_CONSTRUCT_SINGLETON;
}

GameTimeSource::~GameTimeSource() {
    CORVANE_DESTRUCT_SINGLETON;
}
