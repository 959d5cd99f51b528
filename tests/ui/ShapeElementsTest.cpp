/*
 * Checks the hit rules of shapes that draw nothing themselves. A Primitive picks its rule by type:
 * circle and polygon use their own geometry and disregard the visible and ignore-input flags, box
 * falls back on the element's test, and an unknown type accepts the whole screen. A Rect tests its
 * rectangle and respects visibility but not the ignore-input flag. The DistortionMesh has no more
 * to show than its wave clock, and the death tests at the end cover nodes that lack a required
 * attribute.
 */
#include "ui/Primitive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "UITestScope.h"
#include "foundation/core/Factory.h"
#include "ui/DistortionMesh.h"
#include "ui/EQuad.h"
#include "ui/Rect.h"
#include "ui/UIAnimator.h"
#include "ui/UIXmlParser.h"

namespace {

using Math::float2;

// Hit tests take 0..1 points; the cases are written in pixels of the 1024 by 768 screen.
float2 Pixel(float x, float y) {
    return float2(x / 1024.0f, y / 768.0f);
}

class ShapeElementsTest : public UITest::WindowTest {
protected:
    // A polygon primitive centred on (512, 384) whose "vertexes" are the text.
    Ptr<Primitive> Polygon(const std::string& vertexes) {
        Ptr<Primitive> primitive = Primitive::Create();
        // Vertices are offsets from the element's centre, so "-100,-100" lies at pixel (412, 284).
        primitive->ParseAttributes(UITest::ReaderOn("<Primitive id=\"p\" position=\"512, 384\" size=\"200, 200\" "
                                                    "type=\"polygon\" vertexes=\"" + vertexes + "\"/>"));
        _root->AttachChild(primitive.Cast<Element>());
        return primitive;
    }
};

TEST_F(ShapeElementsTest, ACircleTakesHalfTheLargerSideAsRadiusAndIgnoresTheFlags) {
    // The larger side is 100, so the radius is 50 even though the element is only 40 high. A point
    // exactly 50 away is outside. (536, 336) is 36 away on both axes, about 50.9 in all, and so
    // just misses.
    Ptr<Primitive> circle = UITest::Attach<Primitive>(_root, float2(500.0f, 300.0f), float2(100.0f, 40.0f));
    circle->SetType("circle");
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {550.0f, 300.0f, false},  // on the radius
        {549.0f, 300.0f, true},   {500.0f, 349.0f, true},  // the larger side counts both ways
        {500.0f, 351.0f, false},  {536.0f, 336.0f, false},
    };
    // Either flag would make a plain element refuse the hit. Both are set before the loop, so each
    // hit in the table is scored in spite of them.
    circle->SetVisible(false);
    circle->SetIgnoreInput(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(circle->Inside(Pixel(c.x, c.y)), c.inside);
    }
}

TEST_F(ShapeElementsTest, BothWindingsOfOnePolygonAcceptTheSamePoints) {
    // The polygons come from a layout file, so this also runs the vertex list through the real
    // parser.
    _scope.manager->GetParser()->SetFileName("polygons.xml");
    const Util::Array<Ptr<Window>> windows = _scope.manager->GetParser()->Parse();
    ASSERT_EQ(windows.Size(), 1);
    const Ptr<Element> clockwise = windows[0]->GetRootCanvas()->FindChild("clockwise");
    const Ptr<Element> anticlockwise = windows[0]->GetRootCanvas()->FindChild("anticlockwise");
    ASSERT_EQ(clockwise.Cast<Primitive>()->GetVertices().Size(), 3);
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {512.0f, 384.0f, true},  {512.0f, 300.0f, true},  {512.0f, 480.0f, true},  // near the apex
        {520.0f, 480.0f, false}, {650.0f, 384.0f, false}, {420.0f, 290.0f, true},
        {400.0f, 280.0f, false}, {512.0f, 270.0f, false},
    };
    // Only one of the two is hidden. Equal answers below therefore cover the winding and the
    // disregard of visibility together.
    clockwise->SetVisible(false);  // not consulted
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(clockwise->Inside(Pixel(c.x, c.y)), c.inside);
        EXPECT_EQ(anticlockwise->Inside(Pixel(c.x, c.y)), c.inside);
    }
    // The parser made this window and the fixture does not know it, so the test closes it itself.
    windows[0]->Close();
}

TEST_F(ShapeElementsTest, OddJunkAndShortVertexListsAreReadSafely) {
    struct Case {
        const char* vertexes;
        int count;
        bool centreInside;
    };
    const Case cases[] = {
        {"-100,-100, 100,-100, 0,100, 7", 3, true},  // the trailing odd value is dropped
        {"a,b, 100,x, 0,100", 3, false},            // junk reads as 0: (0,0), (100,0), (0,100)
        {"-10,-10, 10, 10", 2, false},               // fewer than three vertices hold no point
        {"5", 0, false},
        {"", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertexes);
        Ptr<Primitive> polygon = Polygon(c.vertexes);
        EXPECT_EQ(polygon->GetVertices().Size(), c.count);
        // In the junk case the centre is itself the vertex (0, 0), and a point on the outline
        // counts as outside. That is why false is expected although there are three vertices.
        EXPECT_EQ(polygon->Inside(Pixel(512.0f, 384.0f)), c.centreInside);
    }
    // The same junk list does make a usable triangle: the offset (10, 10) lies within (0,0),
    // (100,0), (0,100).
    EXPECT_TRUE(Polygon("a,b, 100,x, 0,100")->Inside(Pixel(522.0f, 394.0f)));
}

TEST_F(ShapeElementsTest, APolygonOfTenThousandVertices) {
    std::string vertexes;
    for (int i = 0; i < 10000; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / 10000.0;
        // Each vertex ends with a comma, so the text closes with an empty entry. The exact count
        // below shows that it adds no vertex.
        vertexes += std::to_string(100.0 * std::cos(angle)) + "," + std::to_string(100.0 * std::sin(angle)) + ",";
    }
    Ptr<Primitive> polygon = Polygon(vertexes);
    EXPECT_EQ(polygon->GetVertices().Size(), 10000);
    EXPECT_TRUE(polygon->Inside(Pixel(512.0f, 384.0f)));
    // Offset (68, 56) is about 88 from the centre, within the radius of 100. The next point,
    // offset (100, 100), is about 141 away, in the corner that a test of the bounding box would
    // accept.
    EXPECT_TRUE(polygon->Inside(Pixel(580.0f, 440.0f)));
    EXPECT_FALSE(polygon->Inside(Pixel(612.0f, 484.0f)));
}

TEST_F(ShapeElementsTest, BoxUsesTheElementTestAndOtherTypesTakeEveryPoint) {
    Ptr<Primitive> box = UITest::Attach<Primitive>(_root, float2(500.0f, 300.0f), float2(100.0f, 40.0f));
    box->SetType("box");
    EXPECT_TRUE(box->Inside(Pixel(540.0f, 310.0f)));
    // The box reaches from 450 to 550 across, so 560 misses it by 10 pixels.
    EXPECT_FALSE(box->Inside(Pixel(560.0f, 300.0f)));
    box->SetIgnoreInput(true);
    // The point was a hit two checks earlier. Unlike a circle, a box obeys the flag.
    EXPECT_FALSE(box->Inside(Pixel(540.0f, 310.0f)));

    box->SetType("hexagon");
    // The ignore-input flag is still set here, so a type without a rule of its own accepts the
    // point before any flag is looked at.
    EXPECT_TRUE(box->Inside(Pixel(0.0f, 0.0f)));
}

TEST_F(ShapeElementsTest, ShapesDrawNothingAndAPrimitiveDoesNotUpdate) {
    Ptr<Primitive> primitive = UITest::Attach<Primitive>(_root, float2(500.0f, 300.0f), float2(100.0f, 40.0f));
    Ptr<Rect> rect = UITest::Attach<Rect>(_root, float2(200.0f, 200.0f), float2(50.0f, 50.0f));
    for (const Ptr<Element>& shape : {primitive.Cast<Element>(), rect.Cast<Element>()}) {
        // Each shape gets a child that would normally draw, so the empty renderer at the end shows
        // that the shapes do not render their children either.
        UITest::Attach(shape, float2(10.0f, 10.0f), float2(5.0f, 5.0f));
    }
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartMove(500.0f, 300.0f, 600.0f, 300.0f, 1.0f);
    primitive->SetAnimator(animator);
    _scope.input.frameTime = 0.5;
    // Half a second of a one second move would carry the primitive to about x = 550; it stays
    // because its Update does not step the animator.
    _root->Update();
    EXPECT_EQ(primitive->GetPosition(), float2(500.0f, 300.0f));
    primitive->Render();
    rect->Render();
    EXPECT_EQ(_scope.renderer->GetKnown().Size(), 0);
}

TEST_F(ShapeElementsTest, ARectIsHitInItsRectangleWhateverIgnoreInputSays) {
    Ptr<Rect> rect = UITest::Attach<Rect>(_root, float2(200.0f, 200.0f), float2(50.0f, 50.0f));
    ASSERT_EQ(rect->GetEdges().Size(), 4);
    for (const char* side : {"left", "right", "top", "bottom"}) {
        SCOPED_TRACE(side);
        ASSERT_TRUE(rect->GetEdges().Contains(side));
        EXPECT_TRUE(rect->GetEdges()[side]->IsOpen());
        // The edges are opened without belonging to a window, so code that walks them cannot count
        // on GetWindow.
        EXPECT_FALSE(rect->GetEdges()[side]->GetWindow().IsValid());
    }
    rect->SetIgnoreInput(true);
    // The rectangle reaches 25 pixels each way from (200, 200). Offset (20, -20) is inside and,
    // further down, an offset of 30 is not.
    EXPECT_TRUE(rect->Inside(Pixel(220.0f, 180.0f)));
    EXPECT_FALSE(rect->Inside(Pixel(230.0f, 200.0f)));
    _root->SetVisible(false);
    // Hiding the root canvas is enough to stop the hit, so visibility is taken from the parents
    // too.
    EXPECT_FALSE(rect->Inside(Pixel(220.0f, 180.0f)));
}

TEST_F(ShapeElementsTest, ADistortionMeshOnlyRunsItsWaveClock) {
    EXPECT_TRUE(Core::Factory::Instance()->ClassExists("DistortionMesh"));
    // Known to the general factory but not to the one for UI elements, so the test creates the
    // mesh directly.
    EXPECT_FALSE(UIElementFactory::Instance()->ClassExists("DistortionMesh"));
    Ptr<DistortionMesh> mesh = DistortionMesh::Create();
    _root->AttachChild(mesh.Cast<Element>());
    _scope.input.frameTime = 0.4;
    mesh->Update();
    mesh->Update();
    EXPECT_FLOAT_EQ(mesh->GetWaveTime(), 0.8f);
    mesh->Update();  // past the period: it restarts
    // The third step would reach 1.2. The clock goes back to exactly 0 and does not carry the
    // remainder into the next wave.
    EXPECT_EQ(mesh->GetWaveTime(), 0.0f);
    _scope.input.frameTime = 0.0;
    mesh->Update();
    EXPECT_EQ(mesh->GetWaveTime(), 0.0f);
    mesh->Render();
    EXPECT_TRUE(mesh->GetCells().IsEmpty());
    EXPECT_EQ(_scope.renderer->GetKnown().Size(), 0);
}

// A plain TEST with no window fixture, since parsing the node ends the process before an element
// could be attached. Each check runs in a child process and compares its exit code and error text.
TEST(ShapeElementsDeathTest, APrimitiveNeedsAType) {
    EXPECT_EXIT(Primitive::Create()->ParseAttributes(UITest::ReaderOn("<Primitive id=\"p\" vertexes=\"1,2\"/>")),
                ::testing::ExitedWithCode(3), "attribute 'type' doesn't exist on node 'Primitive'");
    // A missing "vertexes" ends the process, whereas an empty one, as in the vertex list test
    // above, gives a polygon with no vertices.
    EXPECT_EXIT(
        Primitive::Create()->ParseAttributes(UITest::ReaderOn("<Primitive id=\"p\" type=\"polygon\"/>")),
        ::testing::ExitedWithCode(3), "attribute 'vertexes' doesn't exist on node 'Primitive'");
}

} // namespace
