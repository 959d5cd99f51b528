#pragma once

#include "ui/Element.h"

// The root of every window's tree, and a group inside one. It draws nothing of
// its own: it passes update and render on, counts as hit where a child is hit,
// moves its whole subtree and fades its direct children with its alpha.
class Canvas : public Element {
    CORVANE_DECLARE_CLASS(Canvas);

public:
    Canvas();

    static void RegisterWithElementFactory();

    void Open() override;
    void Close() override;
    void Update() override;
    void Render() override;
    bool Inside(const Math::float2& point) const override;
    void MoveTo(const Math::float2& position) override;

    // Own colour; the direct children keep their r, g, b and take its alpha.
    void SetColorWithChildAlpha(const Math::float4& color);

protected:
    ~Canvas() override;

private:
    // The input layer's pause outside a loading screen stops the whole tree.
    static bool IsTreePaused();
};
