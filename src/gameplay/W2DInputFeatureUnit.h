#pragma once

#include "foundation/core/Singleton.h"
#include "game/FeatureUnit.h"

class W2DInputManager;

// The fourth unit: it owns the 2D input manager, which does its mouse work
// in the begin-frame pass the base forwards. The thread's singleton.
class W2DInputFeatureUnit : public FeatureUnit {
    CORVANE_DECLARE_CLASS(W2DInputFeatureUnit);
    CORVANE_DECLARE_SINGLETON(W2DInputFeatureUnit)

public:
    W2DInputFeatureUnit();

    void OnActivate() override;
    void OnDeactivate() override;

    const Ptr<W2DInputManager>& GetInputManager() const { return _inputManager; }

protected:
    ~W2DInputFeatureUnit() override;

private:
    Ptr<W2DInputManager> _inputManager;
};

CORVANE_REGISTER_CLASS(W2DInputFeatureUnit);
