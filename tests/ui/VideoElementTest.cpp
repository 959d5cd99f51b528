#include "ui/VideoElement.h"

#include <gtest/gtest.h>

#include "UITestScope.h"

namespace {

using Math::float2;

using VideoElementTest = UITest::WindowTest;

class VideoInCanvasTest : public UITest::WindowTest {
protected:
    void SetUp() override {
        _video = VideoElement::Create();
        _video->ParseAttributes(UITest::ReaderOn(
            "<Video id=\"v\" position=\"512, 384\" size=\"256, 128\" videoname=\"glow\" videotype=\"tex_glow\"/>"));
        _root->AttachChild(_video.Cast<Element>());
    }
    // One frame's render and flush; the record of the video the graphics side
    // got last, null when none ever went.
    const UIElementRenderData* RenderFrame() {
        _window->Render();
        _scope.renderer->Flush();
        return LastSent();
    }
    // Updates change a known record; a record list only brings new ones.
    const UIElementRenderData* LastSent() const {
        const UIElementRenderData* added = nullptr;
        const uint32_t id = _video->GetElementId();
        for (int m = _scope.graphics.messages.Size() - 1; m >= 0; --m) {
            Messaging::Message* message = _scope.graphics.messages[m].Get();
            const bool update = message->CheckId(CoreUI::UpdateUIElement::MessageId);
            const Util::Array<UIElementRenderData>* records = nullptr;
            if (update) {
                records = &static_cast<CoreUI::UpdateUIElement*>(message)->GetElements();
            } else if (message->CheckId(CoreUI::RenderUIElements::MessageId)) {
                records = &static_cast<CoreUI::RenderUIElements*>(message)->GetElements();
            }
            for (int r = 0; records != nullptr && r < records->Size(); ++r) {
                if ((*records)[r].elementId != id) {
                    continue;
                }
                if (update) {
                    return &(*records)[r];
                }
                added = &(*records)[r];
            }
        }
        return added;
    }
    Ptr<VideoElement> _video;
};

TEST_F(VideoInCanvasTest, LayoutVideoStartsHiddenWithItsNames) {
    EXPECT_FALSE(_video->GetOwnVisible());
    EXPECT_EQ(_video->GetVideoName(), Util::String("video:glow/glow.ogv"));
    EXPECT_EQ(_video->GetVideoType(), Util::String("tex_glow"));
    // The canvas renders it hidden: its record tells the renderer not to play it.
    const UIElementRenderData* record = RenderFrame();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, 4);
    EXPECT_FALSE(record->videoFlag1);
    EXPECT_TRUE(record->loop);
    EXPECT_FALSE(record->videoFlag2);
}

TEST_F(VideoInCanvasTest, HidingInACanvasPausesAndHidingTheWindowRemoves) {
    _video->SetVisible(true);
    ASSERT_NE(RenderFrame(), nullptr);
    EXPECT_TRUE(LastSent()->videoFlag1);

    _video->SetVisible(false);  // the record stays, marked hidden
    EXPECT_TRUE(_scope.graphics.Log({"flie"}).empty());
    EXPECT_FALSE(RenderFrame()->videoFlag1);

    _video->SetVisible(true);
    EXPECT_TRUE(RenderFrame()->videoFlag1);

    _root->SetVisible(false);  // an ancestor hidden takes the record away
    EXPECT_FALSE(_scope.renderer->GetKnown().Contains(static_cast<int32_t>(_video->GetElementId())));
    EXPECT_EQ(_scope.graphics.Log({"flie"}), std::vector<std::string>{"flie " + std::to_string(_video->GetElementId())});
}

// Under a parent that is not a canvas a hidden video is not rendered: its last
// record stays in force (kept as the element's definition has it).
TEST_F(VideoElementTest, HiddenUnderAPlainParentKeepsItsLastRecord) {
    Ptr<Element> panel = UITest::Attach(_root, float2(512.0f, 384.0f), float2(300.0f, 300.0f));
    Ptr<VideoElement> video = UITest::Attach<VideoElement>(panel, float2(512.0f, 384.0f), float2(100.0f, 100.0f));
    video->SetVideo("glow");
    _window->Render();
    video->SetVisible(false);
    _window->Render();
    const int32_t id = static_cast<int32_t>(video->GetElementId());
    EXPECT_FALSE(_scope.renderer->GetUpdates().Contains(id));
    EXPECT_TRUE(_scope.renderer->GetKnown()[id].videoFlag1);
}

} // namespace
