/*
 * Adds only the singleton set-up and removal; loading and lookup are inherited.
 */
#include "managers/TextsManager.h"

CORVANE_IMPLEMENT_CLASS(TextsManager, "TSMA", TextsManagerBase);

TextsManager::TextsManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

TextsManager::~TextsManager() {
    CORVANE_DESTRUCT_SINGLETON;
}
