#pragma once

#include "managers/TextsManagerBase.h"

// The texts manager the game creates by class name; the thread's singleton of
// both classes.
class TextsManager : public TextsManagerBase {
    CORVANE_DECLARE_CLASS(TextsManager);
    CORVANE_DECLARE_SINGLETON(TextsManager)

public:
    TextsManager();

protected:
    ~TextsManager() override;
};

CORVANE_REGISTER_CLASS(TextsManager);
