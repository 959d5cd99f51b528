/*
 * Checks where a label and an EQuad depart from the plain element. A label lets a child named
 * "mask" decide its hits, takes its children along when an animator moves it, ignores the
 * animator's angle and stops updating its children while hidden. An EQuad hands the renderer a
 * quad without texture or children, and does so again only after it has been marked render dirty.
 */
#include "ui/Label.h"

#include <gtest/gtest.h>

#include "UITestScope.h"
#include "ui/EQuad.h"
#include "ui/UIAnimator.h"

namespace {

using Math::float2;
using Math::float4;

class LabelTest : public UITest::WindowTest {
protected:
    // Turns pixels of the 1024 by 768 screen into the 0..1 point that Inside takes.
    static float2 Normalised(float x, float y) { return float2(x / 1024.0f, y / 768.0f); }
};

TEST_F(LabelTest, AMaskChildDecidesWhereTheLabelIsHit) {
    Ptr<Label> label = UITest::Attach<Label>(_root, float2(500.0f, 300.0f), float2(100.0f, 100.0f));
    EXPECT_TRUE(label->Inside(Normalised(500.0f, 300.0f)));  // no mask: its own rectangle

    Ptr<Element> mask = UITest::Attach(label.Cast<Element>(), float2(700.0f, 300.0f), float2(50.0f, 50.0f));
    // The name alone makes the child the mask. The mask spans 675 to 725 across and 275 to 325
    // down, so it does not overlap the label, which ends at x = 550.
    mask->SetName("mask");
    EXPECT_FALSE(label->Inside(Normalised(500.0f, 300.0f)));  // inside the label, outside the mask
    EXPECT_TRUE(label->Inside(Normalised(720.0f, 310.0f)));   // outside the label, inside the mask
    // Five pixels past the mask's right edge at 725.
    EXPECT_FALSE(label->Inside(Normalised(730.0f, 300.0f)));
}

TEST_F(LabelTest, AnAnimatedLabelCarriesItsChildrenAndIgnoresTheAngle) {
    Ptr<Label> label = UITest::Attach<Label>(_root, float2(500.0f, 300.0f), float2(100.0f, 100.0f));
    Ptr<Element> child = UITest::Attach(label.Cast<Element>(), float2(520.0f, 310.0f), float2(10.0f, 10.0f));
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartMove(500.0f, 300.0f, 600.0f, 400.0f, 1.0f);
    // The animator is asked for a quarter turn as well, so the angle staying at 0 shows that the
    // label drops it.
    animator->StartAngle(90.0f, 1.0f, 0.0f);
    label->SetAnimator(animator);
    _scope.input.frameTime = 0.5;

    label->Update();
    const float2 halfway = label->GetPosition();
    EXPECT_NE(halfway, float2(500.0f, 300.0f));
    // The child started 20 to the right of the label and 10 below it. Keeping that distance means
    // it was shifted by the same amount as the label.
    UITEST_EXPECT_PIXELS(child->GetPosition(), halfway + float2(20.0f, 10.0f));
    EXPECT_EQ(label->GetAngle(), 0.0f);
    EXPECT_TRUE(label->IsRenderDirty());

    // Runs until the animator reports its end: a last move to its target, then it is dropped.
    for (int frame = 0; frame < 10 && label->GetAnimator(); ++frame) {
        label->Update();
    }
    EXPECT_FALSE(label->GetAnimator().IsValid());
    UITEST_EXPECT_PIXELS(label->GetPosition(), float2(600.0f, 400.0f));
    UITEST_EXPECT_PIXELS(child->GetPosition(), float2(620.0f, 410.0f));
    EXPECT_EQ(label->GetAngle(), 0.0f);
}

TEST_F(LabelTest, AHiddenLabelDoesNotUpdateItsChildren) {
    Ptr<Label> label = UITest::Attach<Label>(_root, float2(500.0f, 300.0f), float2(100.0f, 100.0f));
    Ptr<Element> child = UITest::Attach(label.Cast<Element>(), float2(500.0f, 300.0f), float2(10.0f, 10.0f));
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartMove(500.0f, 300.0f, 600.0f, 300.0f, 1.0f);
    // The animator sits on the child, so the child's position tells whether the label passed the
    // update on.
    child->SetAnimator(animator);
    label->SetUpdateWhenHidden(true);  // the label ignores it
    label->SetVisible(false);
    _scope.input.frameTime = 0.5;
    label->Update();
    EXPECT_EQ(child->GetPosition(), float2(500.0f, 300.0f));

    label->SetVisible(true);
    // The child's animator was not used up while the label was hidden, so the first update after
    // showing it moves the child.
    label->Update();
    EXPECT_NE(child->GetPosition(), float2(500.0f, 300.0f));
}

TEST_F(LabelTest, AnEQuadIsAPlainQuadRebuiltOnlyWhenRenderDirty) {
    Ptr<EQuad> quad = UITest::Attach<EQuad>(_root, float2(512.0f, 384.0f), float2(100.0f, 50.0f));
    quad->SetTextureName("ignored");
    quad->SetColor(float4(1.0f, 0.0f, 0.0f, 0.5f));
    UITest::Attach(quad.Cast<Element>(), float2(0.0f, 0.0f), float2(10.0f, 10.0f));
    quad->Render();
    ASSERT_EQ(_scope.renderer->GetKnown().Size(), 1);  // the child is not rendered
    // A copy, not a reference, so the checks read the record as it was after the first Render.
    const UIElementRenderData record = _scope.renderer->GetKnown().ValueAtIndex(0);
    EXPECT_EQ(record.elementId, quad->GetElementId());
    EXPECT_EQ(record.kind, 5);
    EXPECT_EQ(record.color, float4(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(record.layer, quad->ComputeLayer() + 1);
    EXPECT_TRUE(record.textureName.IsEmpty());
    EXPECT_EQ(record.uvs[2], float2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(record.points[2].x(), 2.0f * 562.0f / 1024.0f - 1.0f - 1.0f / 1024.0f);
    // Puts the first Render behind, so that the updates counted below come from the later ones.
    _scope.renderer->Flush();

    quad->SetAngle(90.0f);  // geometry alone
    quad->Render();
    // An angle change marks only the geometry dirty. Render looks at the render flag alone, so it
    // hands over nothing and the geometry flag stays set for later.
    EXPECT_EQ(_scope.renderer->GetUpdates().Size(), 0);
    EXPECT_TRUE(quad->IsGeometryDirty());

    quad->SetRenderDirty();
    quad->Render();
    ASSERT_EQ(_scope.renderer->GetUpdates().Size(), 1);
    const UIElementRenderData& turned = _scope.renderer->GetUpdates().ValueAtIndex(0);
    EXPECT_EQ(turned.angle, 90.0f);
    // The top-left offset (-50, -25) turns into (25, -50), so its x is 512 + 25 = 537. The
    // postponed turn is made up for in this Render.
    EXPECT_NEAR(turned.points[0].x(), 2.0f * 537.0f / 1024.0f - 1.0f - 1.0f / 1024.0f, 1e-5);
    EXPECT_FALSE(quad->IsRenderDirty());
    EXPECT_FALSE(quad->IsGeometryDirty());
}

} // namespace
