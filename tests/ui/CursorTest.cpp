/*
 * Checks how a cursor takes over a container of images from a layout and ties them to the mouse
 * pointer. The fixture parses the layout and keeps the container, and each test hands it to a new
 * cursor with AddChild. Linking is checked through the messages sent to the graphics side, one for
 * each image, whose offsets are worked out from element centres and the corner of the image named
 * "arrow".
 */
#include "ui/Cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "UITestScope.h"
#include "support/ReportRecorder.h"
#include "ui/UIAnimator.h"
#include "ui/UIXmlParser.h"

namespace {

using Math::float2;

// The cursor layout: "hand" holds "arrow" (32 x 32 at (100, 100)) and "glow"
// (16 x 16 at (120, 90)).
class CursorTest : public ::testing::Test {
protected:
    CursorTest() {
        _scope.manager->GetParser()->SetFileName("cursor.xml");
        _windows = _scope.manager->GetParser()->Parse();
        _hand = _windows[0]->GetRootCanvas()->FindChild("hand");
    }
    // Runs before the members are destroyed, so the window closes while the scope and its manager
    // still exist.
    ~CursorTest() override { _windows[0]->Close(); }

    std::vector<std::string> Links() const { return _scope.graphics.Log({"letc", "unlc"}); }
    // The links sent, in order, against the images and their offsets (pixels
    // that went through the normalised storage).
    void ExpectLinks(const std::vector<std::pair<const char*, float2>>& expected) const {
        const std::vector<Graphics::LinkElementToCursor*> links = _scope.graphics.All<Graphics::LinkElementToCursor>();
        // Stops the helper before the loop could read past the expected links. It ends only this
        // helper, not the test that called it.
        ASSERT_EQ(links.size(), expected.size());
        for (size_t i = 0; i < links.size(); ++i) {
            SCOPED_TRACE(expected[i].first);
            EXPECT_EQ(links[i]->GetElementId(), _hand->FindChild(expected[i].first)->GetElementId());
            UITEST_EXPECT_PIXELS(float2(links[i]->GetOffsetX(), links[i]->GetOffsetY()), expected[i].second);
        }
    }

    UITest::Scope _scope;
    Util::Array<Ptr<Window>> _windows;
    Ptr<Element> _hand;
};

TEST_F(CursorTest, TheCursorTakesTheContainersNameLayerAndWindowAndLayersItsImages) {
    Ptr<Cursor> cursor = Cursor::Create();
    EXPECT_EQ(cursor->GetLayer(), Cursor::kCursorLayer);
    // Set before AddChild, because the cursor takes the container's layer at that call. The images
    // then count down from it: 500, 499.
    _hand->SetLayer(500);
    cursor->AddChild(_hand);
    EXPECT_EQ(cursor->GetName(), Util::String("hand"));
    EXPECT_EQ(cursor->GetLayer(), 500);
    EXPECT_EQ(cursor->GetWindow(), _windows[0]);
    EXPECT_FALSE(_hand->GetParent() == cursor.Cast<Element>());  // no parent is set
    EXPECT_EQ(_hand->FindChild("arrow")->GetLayer(), 500);
    EXPECT_EQ(_hand->FindChild("glow")->GetLayer(), 499);

    // Rendering draws the images, not the container.
    _scope.renderer->FlushAllElements();
    cursor->Render();
    ASSERT_EQ(_scope.renderer->GetKnown().Size(), 2);
    // The sum 500 + 499 does not depend on the order in which the dictionary holds the two
    // records.
    EXPECT_EQ(_scope.renderer->GetKnown().ValueAtIndex(0).layer + _scope.renderer->GetKnown().ValueAtIndex(1).layer,
              999);
}

TEST_F(CursorTest, ImagesLinkRelativeToTheArrowsTopLeftCorner) {
    Ptr<Cursor> cursor = Cursor::Create();
    cursor->AddChild(_hand);
    UITEST_EXPECT_PIXELS(_hand->FindChild("arrow")->GetPosition(), float2(100.0f, 100.0f));
    UITEST_EXPECT_PIXELS(_hand->FindChild("glow")->GetPosition(), float2(120.0f, 90.0f));
    cursor->LinkToCursor(float2(0.0f, 0.0f));
    // An offset is the arrow's top left corner minus the image's centre. The corner is (100 - 16,
    // 100 - 16) = (84, 84), so the arrow gets 84 - 100 = -16 on both axes and the glow gets (84 -
    // 120, 84 - 90) = (-36, -6).
    ExpectLinks({{"arrow", float2(-16.0f, -16.0f)}, {"glow", float2(-36.0f, -6.0f)}});

    _scope.graphics.Clear();
    cursor->LinkToCursor(float2(4.0f, -2.0f));  // moves the other images only
    // The glow's offset grows by the argument: (-36 + 4, -6 - 2) = (-32, -8).
    ExpectLinks({{"arrow", float2(-16.0f, -16.0f)}, {"glow", float2(-32.0f, -8.0f)}});
    EXPECT_TRUE(_scope.graphics.All<Graphics::LinkElementToCursor>()[0]->GetLinkFlag());

    _scope.graphics.Clear();
    cursor->UnlinkFromCursor();
    EXPECT_EQ(Links().size(), 2u);
    EXPECT_EQ(Links()[1], "unlc " + std::to_string(_hand->FindChild("glow")->GetElementId()));
}

TEST_F(CursorTest, WithoutAnArrowEveryImageLinksByItsOwnCornerWithAWarning) {
    _hand->FindChild("arrow")->SetName("pointer");
    Ptr<Cursor> cursor = Cursor::Create();
    cursor->AddChild(_hand);
    // Has to exist before LinkToCursor, or the warning would go by unrecorded.
    TestSupport::ReportRecorder reports;
    cursor->LinkToCursor(float2(4.0f, 4.0f));
    // Each image now uses half its own size, 16 and 8, and the (4, 4) passed in moves neither.
    ExpectLinks({{"pointer", float2(-16.0f, -16.0f)}, {"glow", float2(-8.0f, -8.0f)}});
    EXPECT_NE(reports.Printed().find("cursor 'hand' has no image named 'arrow'"), std::string::npos);

    _scope.graphics.Clear();
    Ptr<Cursor> empty = Cursor::Create();
    empty->LinkToCursor(float2());  // no container: nothing to link
    empty->UnlinkFromCursor();
    empty->Render();
    EXPECT_TRUE(Links().empty());
}

TEST_F(CursorTest, UpdateChangesNothing) {
    Ptr<Cursor> cursor = Cursor::Create();
    cursor->AddChild(_hand);
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartMove(0.0f, 0.0f, 100.0f, 100.0f, 1.0f);
    cursor->SetAnimator(animator);
    Ptr<UIAnimator> imageAnimator = UIAnimator::Create();
    imageAnimator->StartMove(100.0f, 100.0f, 200.0f, 200.0f, 1.0f);
    _hand->FindChild("arrow")->SetAnimator(imageAnimator);
    // Half of each one-second move: an Update that stepped the animators would put the arrow near
    // (150, 150).
    _scope.input.frameTime = 0.5;
    const float2 position = cursor->GetPosition();
    const float2 arrowPosition = _hand->FindChild("arrow")->GetPosition();
    cursor->Update();
    EXPECT_EQ(cursor->GetPosition(), position);
    // The animator also stays attached; Update neither runs it nor drops it.
    EXPECT_EQ(cursor->GetAnimator(), animator);
    EXPECT_EQ(_hand->FindChild("arrow")->GetPosition(), arrowPosition);
}

} // namespace
