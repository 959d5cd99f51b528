#pragma once

#include "foundation/core/Singleton.h"
#include "game/FeatureUnit.h"

// The last unit: it holds the game's rule managers, whose classes the
// feature-unit blueprint "W2DGameFeatureUnit" names, in blueprint order. The
// thread's singleton.
class W2DGameFeatureUnit : public FeatureUnit {
    CORVANE_DECLARE_CLASS(W2DGameFeatureUnit);
    CORVANE_DECLARE_SINGLETON(W2DGameFeatureUnit)

public:
    W2DGameFeatureUnit();

    // Without a factory manager or a blueprint entry the unit has no managers.
    void OnActivate() override;
    void OnDeactivate() override;

    // OnReset of every attached manager, in attach order: when the game state
    // is left and when the player changes.
    void ResetManagers();

protected:
    ~W2DGameFeatureUnit() override;
};

CORVANE_REGISTER_CLASS(W2DGameFeatureUnit);
