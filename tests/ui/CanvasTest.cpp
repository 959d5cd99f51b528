/*
 * Checks how a canvas acts for the elements below it: hit tests, moves, alpha and rendering. Each
 * test hangs a small tree under the fixture's root and compares what reaches children and
 * grandchildren, since some calls go down the whole tree and others stop at the first level.
 */
#include "ui/Canvas.h"

#include <gtest/gtest.h>

#include "UITestScope.h"

namespace {

using Math::float2;
using Math::float4;

using CanvasTest = UITest::WindowTest;

TEST_F(CanvasTest, IsHitOnlyWhereAVisibleChildIs) {
    Ptr<Canvas> canvas = UITest::Attach<Canvas>(_root, float2(512.0f, 384.0f), float2(1024.0f, 768.0f));
    EXPECT_FALSE(canvas->Inside(float2(0.5f, 0.5f)));  // its own rectangle does not count
    Ptr<Element> child = UITest::Attach(canvas, float2(512.0f, 384.0f), float2(10.0f, 10.0f));
    // The point is pixel (512, 384), the centre of both canvas and child, so only the child's
    // presence changes the answer.
    EXPECT_TRUE(canvas->Inside(float2(0.5f, 0.5f)));
    child->SetVisible(false);
    EXPECT_FALSE(canvas->Inside(float2(0.5f, 0.5f)));
}

TEST_F(CanvasTest, MoveToTakesTheWholeSubtree) {
    Ptr<Canvas> canvas = UITest::Attach<Canvas>(_root, float2(100.0f, 100.0f), float2(10.0f, 10.0f));
    Ptr<Element> child = UITest::Attach(canvas, float2(110.0f, 100.0f), float2(10.0f, 10.0f));
    Ptr<Element> grandchild = UITest::Attach(child, float2(110.0f, 120.0f), float2(2.0f, 2.0f));
    // The move is passed on as a difference, here (100, 0): the child goes from x 110 to 210, and
    // the grandchild keeps its y of 120.
    canvas->MoveTo(float2(200.0f, 100.0f));
    EXPECT_EQ(child->GetPosition(), float2(210.0f, 100.0f));
    EXPECT_EQ(grandchild->GetPosition(), float2(210.0f, 120.0f));
}

TEST_F(CanvasTest, AlphaGoesToDirectChildrenOnly) {
    Ptr<Canvas> canvas = UITest::Attach<Canvas>(_root, float2(0.0f, 0.0f), float2(1.0f, 1.0f));
    Ptr<Element> child = UITest::Attach(canvas, float2(0.0f, 0.0f), float2(1.0f, 1.0f));
    Ptr<Element> grandchild = UITest::Attach(child, float2(0.0f, 0.0f), float2(1.0f, 1.0f));
    child->SetColor(float4(1.0f, 0.0f, 0.0f, 1.0f));
    canvas->SetColorWithChildAlpha(float4(0.2f, 0.2f, 0.2f, 0.5f));
    EXPECT_EQ(canvas->GetColor(), float4(0.2f, 0.2f, 0.2f, 0.5f));
    // The child keeps its own red and takes only the alpha of 0.5, while the canvas takes the
    // whole colour.
    EXPECT_EQ(child->GetColor(), float4(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(grandchild->GetColor(), float4(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST_F(CanvasTest, RendersChildrenButNoRecordOfItsOwn) {
    Ptr<Canvas> canvas = UITest::Attach<Canvas>(_root, float2(0.0f, 0.0f), float2(1.0f, 1.0f));
    Ptr<Element> shown = UITest::Attach(canvas, float2(0.0f, 0.0f), float2(1.0f, 1.0f));
    Ptr<Element> hidden = UITest::Attach(canvas, float2(0.0f, 0.0f), float2(1.0f, 1.0f));
    hidden->SetVisible(false);
    _window->Update();
    _window->Render();
    const auto& known = _scope.renderer->GetKnown();
    // Three elements could have left a record. The hidden child and the canvas must not, so one
    // remains.
    ASSERT_EQ(known.Size(), 1);
    EXPECT_EQ(known.KeyAtIndex(0), static_cast<int32_t>(shown->GetElementId()));
}

} // namespace
