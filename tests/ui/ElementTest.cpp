/*
 * Drives elements attached below a window's root canvas and checks what comes back: colours and
 * flags read from a layout node, corner points, hits, and the records that reach the renderer.
 * Attaching opens an element, a first Render makes its record known to the renderer, and a later
 * Render hands over an update when something changed. Positions are centres in pixels of a 1024 by
 * 768 screen, while hit tests take points scaled to 0..1. The manager is shared by the elements of
 * a test: it hands out their ids and holds the one hovered element.
 */
#include "ui/Element.h"

#include <gtest/gtest.h>

#include <set>

#include "UITestScope.h"
#include "graphics/DebugTextRenderer.h"
#include "ui/ParticleElement.h"
#include "ui/ParticleFinished.h"

namespace {

using Math::float2;
using Math::float4;

class ElementTest : public UITest::WindowTest {
protected:
    // The records the renderer holds at the moment. Hiding or closing an element lowers the count,
    // so the tests read it as the number of elements on screen.
    int KnownCount() const { return _scope.renderer->GetKnown().Size(); }
    // Changed records of elements the renderer already knows. A first Render shows in KnownCount
    // and leaves this at 0.
    int UpdateCount() const { return _scope.renderer->GetUpdates().Size(); }
};

TEST_F(ElementTest, DefaultColorIsScaledOnlyWhenWrittenIn0To255) {
    struct Case {
        const char* attribute;
        float4 expected;
    };
    // The sum of the four numbers decides: 255 + 128 + 0 + 255 = 638 is above 4 and is divided by
    // 255, while 0.5 + 0.25 + 0 + 0 = 0.75 is taken as written.
    const Case cases[] = {
        {"defaultColor=\"255, 128, 0, 255\"", float4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f)},
        {"defaultColor=\"1, 1, 1, 1\"", float4(1.0f, 1.0f, 1.0f, 1.0f)},  // a sum of exactly 4 stays
        {"defaultColor=\"0.5, 0.25, 0\"", float4(0.5f, 0.25f, 0.0f, 0.0f)},  // three numbers: alpha 0
        {"", float4(1.0f, 1.0f, 1.0f, 1.0f)},  // absent: white, not the initial black
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        Ptr<Element> element = Element::Create();
        element->ParseAttributes(UITest::ReaderOn(std::string("<Element id=\"e\" ") + c.attribute + "/>"));
        EXPECT_EQ(element->GetColor(), c.expected);
        // Green is checked on its own because 128 / 255, about 0.50196, is the one expected value
        // in the table that a float cannot hold exactly.
        EXPECT_NEAR(element->GetColor().y(), c.expected.y(), 1e-6);
    }
}

TEST_F(ElementTest, AttributesReadAsLayoutsWriteThem) {
    Ptr<Element> element = Element::Create();
    // The node mixes known attributes with "position2", which has to be passed over without
    // disturbing "position".
    element->ParseAttributes(UITest::ReaderOn(
        "<Element id=\"panel\" position=\"100, 50\" size=\"40, 20\" visible=\"false\" enabled=\"false\" "
        "defaultUV=\"0, 0.5, 0.25, 1\" ignoreInput=\"true\" blinking=\"true\" blinkColor=\"1, 0, 0, 1\" "
        "blinkTime=\"0.5\" position2=\"ignored\"/>"));
    EXPECT_EQ(element->GetName(), Util::String("panel"));
    EXPECT_EQ(element->GetPosition(), float2(100.0f, 50.0f));
    EXPECT_EQ(element->GetSize(), float2(40.0f, 20.0f));
    // GetOwnVisible reads the element's own flag. IsVisible would also depend on the parents, as
    // the hiding test below shows.
    EXPECT_FALSE(element->GetOwnVisible());
    EXPECT_FALSE(element->IsEnabled());
    EXPECT_EQ(element->GetUVRect(), float4(0.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_TRUE(element->IgnoresInput());
    EXPECT_TRUE(element->IsBlinking());
    EXPECT_EQ(element->GetBlinkColor(), float4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(element->GetBlinkTime(), 0.5f);
}

TEST_F(ElementTest, CornerPointsInClipSpace) {
    // Centre (512, 384) and size 100 by 50 give the left edge 462 and the top edge 359. So x = 2 *
    // 462 / 1024 - 1 - 1/1024 = -0.0986328125 and y = -(2 * 359 / 768 - 1) + 1/768 = 0.06640625.
    Ptr<Element> element = UITest::Attach(_root, float2(512.0f, 384.0f), float2(100.0f, 50.0f));
    element->Render();
    // The pointer is fetched once and read again after the second Render, so the test counts on
    // the corners being rewritten in place.
    const Math::float4* corners = element->GetCornerPoints();
    EXPECT_FLOAT_EQ(corners[0].x(), -0.0986328125f);
    EXPECT_FLOAT_EQ(corners[0].y(), 0.06640625f);
    // Bottom-right: x = 2 * 562 / 1024 - 1 - 1/1024, y = -(2 * 409 / 768 - 1) + 1/768.
    EXPECT_FLOAT_EQ(corners[2].x(), 2.0f * 562.0f / 1024.0f - 1.0f - 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ(corners[2].y(), -(2.0f * 409.0f / 768.0f - 1.0f) + 1.0f / 768.0f);
    EXPECT_EQ(corners[0].w(), 1.0f);

    // A quarter turn puts the top-left corner where the top-right was.
    element->SetAngle(90.0f);
    element->Render();
    // The corner's offset from the centre, (-50, -25), turns into (25, -50), which is pixel (537,
    // 334): the top-right corner of a rectangle now 50 wide and 100 tall.
    EXPECT_NEAR(corners[0].x(), 2.0f * 537.0f / 1024.0f - 1.0f - 1.0f / 1024.0f, 1e-5);
    EXPECT_NEAR(corners[0].y(), -(2.0f * 334.0f / 768.0f - 1.0f) + 1.0f / 768.0f, 1e-5);
}

TEST_F(ElementTest, RecordIsHandedOverOnlyWhenSomethingChanged) {
    Ptr<Element> element = UITest::Attach(_root, float2(512.0f, 384.0f), float2(100.0f, 50.0f));
    // The rectangle is left, top, right, bottom. Corners run top-left, bottom-left, bottom-right,
    // top-right, so index 1 pairs left with bottom, (0, 0.75), and index 3 pairs right with top,
    // (0.5, 0.25).
    element->SetUVRect(float4(0.0f, 0.25f, 0.5f, 0.75f));
    element->Render();
    ASSERT_EQ(KnownCount(), 1);
    const UIElementRenderData& record = _scope.renderer->GetKnown().ValueAtIndex(0);
    EXPECT_EQ(record.elementId, element->GetElementId());
    EXPECT_EQ(record.kind, 0);
    EXPECT_EQ(record.textureName, Util::String("tex"));  // the window's, as the element names none
    EXPECT_EQ(record.layer, element->ComputeLayer() + 1);
    EXPECT_EQ(record.uvs[1], float2(0.0f, 0.75f));   // bottom-left
    EXPECT_EQ(record.uvs[3], float2(0.5f, 0.25f));   // top-right

    // The first Render left the element clean, so neither this call nor the one after the
    // unchanged colour may produce an update.
    element->Render();
    element->SetColor(element->GetColor());  // the same colour changes nothing
    EXPECT_FALSE(element->IsRenderDirty());
    element->Render();
    EXPECT_EQ(UpdateCount(), 0);

    // Two setters before one Render end up in a single update that carries both changes.
    element->SetColor(float4(1.0f, 0.0f, 0.0f, 1.0f));
    element->SetLayer(7);
    element->Render();
    ASSERT_EQ(UpdateCount(), 1);
    EXPECT_EQ(_scope.renderer->GetUpdates().ValueAtIndex(0).color, float4(1.0f, 0.0f, 0.0f, 1.0f));
    // A layer set by hand goes into the record as it is, 7 and not 8, unlike the computed layer
    // above, which is raised by 1.
    EXPECT_EQ(_scope.renderer->GetUpdates().ValueAtIndex(0).layer, 7);
}

TEST_F(ElementTest, HidingTakesTheSubtreeOffTheScreenAtOnce) {
    Ptr<Element> parent = UITest::Attach(_root, float2(100.0f, 100.0f), float2(50.0f, 50.0f));
    Ptr<Element> child = UITest::Attach(parent, float2(0.0f, 0.0f), float2(10.0f, 10.0f));
    _root->Render();
    // Parent and child make two records; the root canvas adds none of its own.
    EXPECT_EQ(KnownCount(), 2);

    // The count is read with no Render in between, so the records must be withdrawn inside
    // SetVisible itself, the child's along with the parent's.
    parent->SetVisible(false);
    EXPECT_EQ(KnownCount(), 0);
    // The child's own flag was not touched; it counts as hidden because its parent is.
    EXPECT_FALSE(child->IsVisible());
    _root->Render();
    EXPECT_EQ(KnownCount(), 0);

    parent->SetVisible(true);
    // Both records come back although only the parent was switched, since the child never lost its
    // own visibility.
    _root->Render();
    EXPECT_EQ(KnownCount(), 2);
}

TEST_F(ElementTest, ChildPositionsAreRelativeToTheParentsCentre) {
    Ptr<Element> parent = UITest::Attach(_root, float2(512.0f, 384.0f), float2(200.0f, 200.0f));
    Ptr<Element> child = UITest::Attach(parent, float2(10.0f, 0.0f), float2(10.0f, 10.0f));
    Ptr<Element> grandchild = UITest::Attach(child, float2(0.0f, -5.0f), float2(2.0f, 2.0f));
    // Offsets become screen positions from the top down. The child goes to 512 + 10 = 522, and the
    // grandchild is then placed from that result: (522 + 0, 384 - 5) = (522, 379).
    parent->LayoutChildren();
    EXPECT_EQ(child->GetPosition(), float2(522.0f, 384.0f));
    EXPECT_EQ(grandchild->GetPosition(), float2(522.0f, 379.0f));
    EXPECT_TRUE(parent->IsLaidOut());
}

TEST_F(ElementTest, MoveToMovesOnlyTheChildren) {
    Ptr<Element> parent = UITest::Attach(_root, float2(100.0f, 100.0f), float2(50.0f, 50.0f));
    Ptr<Element> child = UITest::Attach(parent, float2(110.0f, 100.0f), float2(10.0f, 10.0f));
    Ptr<Element> grandchild = UITest::Attach(child, float2(110.0f, 90.0f), float2(2.0f, 2.0f));
    // The move is 100 pixels to the right, and direct children are shifted by the same amount, 110
    // to 210. It does not reach further down, so the grandchild stays at 110.
    parent->MoveTo(float2(200.0f, 100.0f));
    EXPECT_EQ(parent->GetPosition(), float2(200.0f, 100.0f));
    EXPECT_EQ(child->GetPosition(), float2(210.0f, 100.0f));
    EXPECT_EQ(grandchild->GetPosition(), float2(110.0f, 90.0f));
}

TEST_F(ElementTest, HitTests) {
    Ptr<Element> below = UITest::Attach(_root, float2(512.0f, 384.0f), float2(100.0f, 100.0f));
    Ptr<Element> above = UITest::Attach(_root, float2(512.0f, 384.0f), float2(20.0f, 20.0f));
    above->SetIgnoreInput(true);
    // Scaled to the screen this is pixel (512, 384), the common centre of both elements.
    const float2 centre(0.5f, 0.5f);
    // An element that ignores input is passed over, and the search goes on to the one beneath it
    // instead of ending without a hit.
    EXPECT_EQ(_root->FindTopElementAt(centre), below);  // the later child ignores input

    above->SetIgnoreInput(false);
    EXPECT_EQ(_root->FindTopElementAt(centre), above);
    Util::Array<Ptr<Element>> hits;
    _root->CollectElementsAt(centre, hits);
    // Unlike FindTopElementAt, this gathers both elements under the point; the test leaves their
    // order open.
    EXPECT_EQ(hits.Size(), 2);

    // Bounds are inside; a hidden element is never hit.
    EXPECT_TRUE(below->Inside(float2(562.0f / 1024.0f, 0.5f)));
    EXPECT_TRUE(below->InsidePixels(float2(562.0f, 434.0f)));
    // The right edge lies at 512 + 50 = 562, which still counts as inside; one pixel further does
    // not.
    EXPECT_FALSE(below->InsidePixels(float2(563.0f, 384.0f)));
    above->SetVisible(false);
    EXPECT_FALSE(above->Inside(centre));
    EXPECT_EQ(_root->FindTopElementAt(centre), below);
    // With no child under the point the result is null, not the root canvas on which the search
    // was started.
    EXPECT_EQ(_root->FindTopElementAt(float2(0.0f, 0.0f)), nullptr);
}

TEST_F(ElementTest, CloseGivesTheIdBackAndLeavesTheScreen) {
    Ptr<Element> element = UITest::Attach(_root, float2(100.0f, 100.0f), float2(50.0f, 50.0f));
    Ptr<Element> child = UITest::Attach(element, float2(0.0f, 0.0f), float2(5.0f, 5.0f));
    element->Render();
    // Both ids are read while the elements are open, because the checks after Close need the
    // values they held then.
    const uint32_t childId = child->GetElementId();
    const uint32_t id = element->GetElementId();

    element->Close();
    EXPECT_FALSE(element->IsOpen());
    EXPECT_FALSE(child->IsOpen());
    EXPECT_TRUE(element->GetChildren().IsEmpty());
    EXPECT_EQ(element->GetWindow(), nullptr);
    EXPECT_EQ(KnownCount(), 0);
    // The element freed its children's ids first, then its own.
    EXPECT_EQ(_scope.manager->NewElementId(), static_cast<int>(id));
    // Ids are reused last in, first out: the element's own id was freed last and came out first,
    // so the child's is next. Freeing them in the other order would swap the two results.
    EXPECT_EQ(_scope.manager->NewElementId(), static_cast<int>(childId));

    // Closing an element that was never opened must do no harm. A plain element has id 0 until it
    // is opened, so there is none to give back.
    Ptr<Element> neverOpened = Element::Create();
    neverOpened->Close();
    EXPECT_FALSE(neverOpened->IsOpen());
    EXPECT_EQ(neverOpened->GetElementId(), 0u);
}

TEST_F(ElementTest, AFixedIdIsNeverHandedOutOrGivenBack) {
    Ptr<Element> element = UITest::Attach(_root, float2(100.0f, 100.0f), float2(50.0f, 50.0f));
    Ptr<ParticleElement> particle = ParticleElement::Create();
    // The plain element got its id on being attached, the particle element already in Create. Both
    // are noted before the fixed ids replace them.
    const uint32_t takenIds[] = {element->GetElementId(), particle->GetElementId()};
    element->SetFixedElementId(4000001);
    particle->SetFixedElementId(2000001);
    // The particle element is opened after its fixed id was set, so opening must not draw a new
    // one.
    _root->AttachChild(particle.Cast<Element>());
    EXPECT_EQ(element->GetElementId(), 4000001u);
    EXPECT_EQ(particle->GetElementId(), 2000001u);
    // The message that reports the effect's end carries the element's id as well and has to follow
    // the change.
    EXPECT_EQ(particle->GetFinishedMessage()->GetElementId(), 2000001);
    // The ids they took went back; closing gives back no fixed one.
    const int first = _scope.manager->NewElementId();
    const int second = _scope.manager->NewElementId();
    // Compared as sets, because the order in which the two ids are handed out again is not the
    // point here.
    EXPECT_EQ(std::set<int>({first, second}),
              std::set<int>({static_cast<int>(takenIds[0]), static_cast<int>(takenIds[1])}));
    _root->RemoveChild(element);
    _root->RemoveChild(particle.Cast<Element>());
    // Returned ids come out first, so had the two removed elements given back their fixed ids,
    // these two calls would receive them.
    EXPECT_LT(_scope.manager->NewElementId(), UIManager::kFirstFixedElementId);
    EXPECT_LT(_scope.manager->NewElementId(), UIManager::kFirstFixedElementId);
}

TEST_F(ElementTest, FindChildSearchesDirectChildrenByName) {
    Ptr<Element> parent = UITest::Attach(_root, float2(0.0f, 0.0f), float2(1.0f, 1.0f));
    Ptr<Element> child = UITest::Attach(parent, float2(0.0f, 0.0f), float2(1.0f, 1.0f));
    Ptr<Element> grandchild = UITest::Attach(child, float2(0.0f, 0.0f), float2(1.0f, 1.0f));
    child->SetName("child");
    grandchild->SetName("grandchild");
    EXPECT_EQ(parent->FindChild("child"), child);
    // The grandchild carries that name, but the search stops one level down.
    EXPECT_EQ(parent->FindChild("grandchild"), nullptr);
    EXPECT_TRUE(parent->HasChild(child));
    EXPECT_TRUE(child->IsAttached());
    EXPECT_EQ(child->GetParent(), parent);
    EXPECT_EQ(child->GetWindow(), _window);

    parent->DetachChild(child);
    EXPECT_FALSE(parent->HasChild(child));
    EXPECT_FALSE(child->IsAttached());
    EXPECT_TRUE(child->IsOpen());  // detached, not closed
    // A parent closes the children it still holds. This one is held no longer, so the test closes
    // it itself.
    child->Close();
}

TEST_F(ElementTest, HoverGoesThroughTheManager) {
    Ptr<Element> a = UITest::Attach(_root, float2(0.0f, 0.0f), float2(1.0f, 1.0f));
    Ptr<Element> b = UITest::Attach(_root, float2(0.0f, 0.0f), float2(1.0f, 1.0f));
    a->BeginHover();
    EXPECT_TRUE(a->IsHovered());
    // The manager keeps a single hovered element, so beginning a hover on b ends the one on a
    // without a call to a.
    b->BeginHover();
    EXPECT_FALSE(a->IsHovered());
    EXPECT_TRUE(b->IsHovered());
    b->Close();  // a closing hovered element ends its hover
    EXPECT_EQ(_scope.manager->GetHoverElement(), nullptr);
}

TEST_F(ElementTest, CursorLinkOffsetSubtractsHalfTheSize) {
    Ptr<Element> element = UITest::Attach(_root, float2(0.0f, 0.0f), float2(40.0f, 20.0f));
    // Half of 40 by 20 is (20, 10): -38 - 20 = -58 and -53 - 10 = -63.
    EXPECT_EQ(element->CursorLinkOffset(float2(-38.0f, -53.0f)), float2(-58.0f, -63.0f));
}

} // namespace

namespace {

// The debug aid: every element's record, and its name at its rectangle's top-left.
TEST_F(ElementTest, SubmitRenderDataWritesEachNameAsDebugText) {
    // The text renderer is not passed to any element. It only has to exist before
    // SubmitRenderData, which finds it by itself.
    Ptr<Debug::DebugTextRenderer> debugText = Debug::DebugTextRenderer::Create();
    Ptr<Element> parent = UITest::Attach(_root, float2(512.0f, 384.0f), float2(100.0f, 50.0f));
    parent->SetName("parent");
    Ptr<Element> child = UITest::Attach(parent, float2(10.0f, 0.0f), float2(20.0f, 20.0f));
    child->SetName("child");
    _root->Render();
    parent->SubmitRenderData();

    EXPECT_EQ(_scope.renderer->GetSubmitted().Size(), 2);
    const Util::Array<CoreGraphics::TextElement>& texts = debugText->GetTextElements();
    ASSERT_EQ(texts.Size(), 2);
    // Children are submitted before their parent, so the child's name comes first although the
    // call is made on the parent.
    EXPECT_EQ(texts[0].GetText(), Util::String("child"));
    EXPECT_EQ(texts[1].GetText(), Util::String("parent"));
    EXPECT_EQ(texts[1].GetX(), parent->GetRect().left);
    EXPECT_EQ(texts[1].GetY(), parent->GetRect().top);
    EXPECT_EQ(texts[1].GetColour(), float4(1.0f, 1.0f, 1.0f, 1.0f));
}

} // namespace
