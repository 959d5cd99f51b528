#pragma once

#include "game/Property.h"

class Counter;
namespace W2D {
class W2DStage;
class W2DText;
} // namespace W2D

namespace W2DGameFeature {

// Shows a script counter on the scene as "label  value/maximum", centred on
// the entity's position, until the value reaches the maximum; then both texts
// go for good. The layout is measured once, from the sample " 20/20", so the
// label never moves while the value changes; the value text is handed over
// again only when it changes. A counter that is not known yet
// is looked up again every rendered frame.
class CounterViewProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::CounterViewProperty);

public:
    static constexpr const char* kDefaultLabel = "Counter: ";
    static constexpr const char* kLabelSuffix = "  ";
    static constexpr const char* kLayoutSample = " 20/20";
    static constexpr const char* kDefaultFont = "Aniron16";
    static constexpr int32_t kTextDepth = 2000000;
    static constexpr float kTextZ = 20000.0f;

    CounterViewProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnBeginFrame() override {}
    void OnRender() override;

    // Null before activation and once the counter has been shown full.
    const Ptr<W2D::W2DText>& GetLabelText() const { return _labelText; }
    const Ptr<W2D::W2DText>& GetValueText() const { return _valueText; }
    const Ptr<Counter>& GetCounter() const { return _counter; }
    bool IsVisible() const { return _visible; }

protected:
    ~CounterViewProperty() override;

private:
    void CreateCounterTexts();
    void RemoveTexts();

    Ptr<Counter> _counter;
    Ptr<W2D::W2DStage> _stage;
    Ptr<W2D::W2DText> _valueText;
    Ptr<W2D::W2DText> _labelText;
    bool _visible = false;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::CounterViewProperty);
