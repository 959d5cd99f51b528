#pragma once

#include "game/Property.h"

namespace W2D {
class W2DText;
}
namespace W2DGraphicsFeature {
class Blend;
}

namespace W2DGameFeature {

// A text for the entity on the world stage: the texts manager's text of
// "TextGuid" in "Colour" (required) with "Font" ("default" without one),
// laid out in "NormalSize" and turned by "W2DItemRotation". A text whose
// "Container" entity is hidden or missing stays off the stage and follows no
// visibility request until the container is seen again. A parallax shift
// moves the text and "Transform" alike. A blend is kept, not run; a save
// writes its end opacity.
class TextProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::TextProperty);

public:
    static constexpr uint32_t kAlignment = 10;

    TextProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnSave() override;
    void OnRender() override {}

    // Always: the text runs no blend.
    bool IsIdle() const { return true; }
    const Ptr<W2D::W2DText>& GetText() const { return _text; }
    bool IsShown() const { return _visible; }

protected:
    ~TextProperty() override;

private:
    // Attaches or removes the text as needed.
    void ShowText(bool show);
    // Without a valid "Container", or with a shown container: the text may
    // follow requests. Sets found when a container was looked for and found.
    bool IsContainerShown(bool& found) const;

    Ptr<W2D::W2DText> _text;
    bool _visible = false;
    Ptr<W2DGraphicsFeature::Blend> _blend;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::TextProperty);
