#include "gameplay/CloseupProperty.h"

#include "game/BaseGameMessages.h"
#include "gameplay/InteractionWorld.h"
#include "io/AssignRegistry.h"
#include "support/ClassRegistration.h"
#include "support/FileContents.h"
#include "support/ReportRecorder.h"
#include "ui/UIManager.h"
#include "w2d/W2DSceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using W2DGameFeature::CloseupProperty;

// Items carry the close-up property; the hot spot "lamp", renamed
// "background", is the level's background, whose transform messages the test
// keeps. The pictures stand on a 2D server's "worldstage"; the model
// "plaque" is the open rectangle (50, 40) to (450, 240).
class CloseupWorld : public GameplayTest::InteractionWorld {
protected:
    CloseupWorld() : InteractionWorld("W2DGameFeature::CloseupProperty", "") {
        const std::string model = W2DTest::Bytes().Head().Rect(50, 40, 400, 200).Tag("STNM").Text("t").Tag("<WMD").Get();
        EXPECT_TRUE(TestSupport::WriteFile(Path("plaque.wmdl"), model));
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + Path("")).c_str()));
        _server->Open();
        _stage = _server->CreateStage("worldstage");
    }
    ~CloseupWorld() override {
        _entityManager->RemoveAllEntities();
        _server->Close();
    }

    // The example: closed at (100, 100, 5) of 200 x 100, open at (50, 40, 5)
    // of 400 x 200; or closed elsewhere.
    Ptr<Game::Entity> Plaque(bool visible = false, Math::float2 closedAt = Math::float2(100.0f, 100.0f)) {
        return Attach("Item", "key", [&](Game::Entity& entity) {
            entity.AddMatrix44(Attr::TransformEnd);
            entity.SetString(Attr::W2DGraphics, "plaque");
            entity.SetBool(Attr::W2DVisible, visible);
            entity.SetMatrix44(Attr::Transform, Math::matrix44::translation(closedAt.x(), closedAt.y(), 5.0f));
            entity.SetMatrix44(Attr::TransformEnd, Math::matrix44::translation(50.0f, 40.0f, 5.0f));
            entity.SetFloat4(Attr::NormalSize, Math::float4(200.0f, 100.0f, 400.0f, 200.0f));
        });
    }
    // The background at (10, 20, 1), whose UpdateTransform matrices are kept.
    // Like a level's background it writes each into its Transform, and a
    // scroll's CorvaneMoveXY leaves it unscaled at its Transform's place
    // moved by the step.
    Ptr<Game::Entity> Background() {
        Ptr<Game::Entity> background = Attach("HotSpot", "lamp", [](Game::Entity& entity) {
            entity.SetString(Attr::Name, "background");
            entity.SetMatrix44(Attr::Transform, Math::matrix44::translation(10.0f, 20.0f, 1.0f));
        });
        Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort(
            {&BaseGameFeature::UpdateTransform::MessageId, &W2DGraphicsFeature::CorvaneMoveXY::MessageId});
        Game::Entity* entity = background.Get();
        port->onMessage = [this, entity](const Ptr<Messaging::Message>& message) {
            if (message->CheckId(W2DGraphicsFeature::CorvaneMoveXY::MessageId)) {
                const auto& move = *message.Cast<W2DGraphicsFeature::CorvaneMoveXY>();
                const Math::float4 at = entity->GetMatrix44(Attr::Transform).row(3);
                entity->SetMatrix44(Attr::Transform, Math::matrix44::translation(at.x() + move.dx, at.y(), at.z()));
                return;
            }
            _moves.push_back(message.Cast<BaseGameFeature::UpdateTransform>()->GetMatrix());
            entity->SetMatrix44(Attr::Transform, _moves.back());
        };
        background->GetDispatcher()->AttachPort(port.Cast<Messaging::Port>());
        return background;
    }
    // A wide level's scroll step, as the layer hands it to what it holds.
    static void Scroll(const Ptr<Game::Entity>& background, float dx) {
        Ptr<W2DGraphicsFeature::CorvaneMoveXY> move = W2DGraphicsFeature::CorvaneMoveXY::Create();
        move->dx = dx;
        Send(background, move.Cast<Messaging::Message>());
    }
    static CloseupProperty& Closeup(const Ptr<Game::Entity>& entity) {
        return *entity->FindProperty(CloseupProperty::RTTI).Cast<CloseupProperty>();
    }
    static void Show(const Ptr<Game::Entity>& entity, bool visible) {
        Ptr<W2DGraphicsFeature::SetVisibilityMsg> message = W2DGraphicsFeature::SetVisibilityMsg::Create();
        message->visible = visible;
        Send(entity, message.Cast<Messaging::Message>());
    }
    // One frame of the given length: begin frame, the stage, the render callbacks.
    void Frame(const Ptr<Game::Entity>& entity, double frameTimeSec) {
        Step(frameTimeSec);
        _server->OnFrame();
        entity->OnRender();
    }
    static void ExpectRect(const Util::Array<Math::float4>& corners, float x, float y, float w, float h, float z) {
        const Util::Array<Math::float4> expected = CloseupProperty::ClipCorners(x, y, w, h, z);
        ASSERT_EQ(corners.Size(), 4);
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(corners[i].x(), expected[i].x(), 1e-5f);
            EXPECT_NEAR(corners[i].y(), expected[i].y(), 1e-5f);
            EXPECT_EQ(corners[i].z(), z);
            EXPECT_EQ(corners[i].w(), 1.0f);
        }
    }

    Ptr<UIManager> _ui = UIManager::Create();
    Ptr<W2D::W2DServer> _server = W2D::W2DServer::Create();
    Ptr<W2D::W2DStage> _stage;
    std::vector<Math::matrix44> _moves;
};

TEST_F(CloseupWorld, IsRegisteredUnderItsOwnName) {
    TestSupport::ExpectRegistered({"W2DGameFeature::CloseupProperty", "CLPR", "Game::Property"});
}

TEST_F(CloseupWorld, TheTopLeftPixelMapsToTheClipCorner) {
    const Util::Array<Math::float4> corners = CloseupProperty::ClipCorners(0.0f, 0.0f, 1024.0f, 768.0f, 7.0f);
    EXPECT_EQ(corners[0], Math::float4(-1.0f - 1.0f / 1024.0f, 1.0f + 0.0013020834f, 7.0f, 1.0f));
    EXPECT_NEAR(corners[2].x(), 1.0f - 1.0f / 1024.0f, 1e-6f);
    EXPECT_NEAR(corners[2].y(), -1.0f + 1.0f / 768.0f, 1e-6f);
}

TEST_F(CloseupWorld, OpeningRunsThreePassesAtFourTenthsAndZoomsTheBackgroundAlong) {
    Ptr<Game::Entity> background = Background();
    Ptr<Game::Entity> plaque = Plaque();
    CloseupProperty& closeup = Closeup(plaque);
    EXPECT_EQ(closeup.GetScale(), Math::float2(2.0f, 2.0f));
    EXPECT_EQ(closeup.GetOffset(), Math::float2(-50.0f, -60.0f));
    EXPECT_EQ(closeup.GetBackgroundEnd().row(3), Math::float4(-90.0f, -100.0f, 1.0f, 1.0f));
    EXPECT_FALSE(closeup.GetPicture()->IsAttached());

    Show(plaque, true);
    EXPECT_TRUE(closeup.GetPicture()->IsAttached());  // on the stage in the same frame
    EXPECT_TRUE(plaque->GetBool(Attr::W2DVisible));
    const float elapsed[] = {0.4f, 0.8f, 0.0f};
    for (float expected : elapsed) {
        EXPECT_TRUE(closeup.IsOpening());
        Frame(plaque, 0.4);
        EXPECT_FLOAT_EQ(closeup.GetElapsed(), expected);
    }
    EXPECT_FALSE(closeup.IsOpening());
    EXPECT_FALSE(closeup.IsClosed());
    EXPECT_TRUE(closeup.GetPicture()->IsAttached());
    ExpectRect(closeup.GetCorners(), 50.0f, 40.0f, 400.0f, 200.0f, 5.0f);
    ASSERT_EQ(_moves.size(), 3u);
    // At the end the background is scaled by 2 about the origin, shifted by (-100, -120).
    EXPECT_EQ(_moves.back().row(0), Math::float4(2.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(_moves.back().row(3), Math::float4(-180.0f, -200.0f, 1.0f, 1.0f));
}

TEST_F(CloseupWorld, HalfwayThePictureAndTheBackgroundAreHalfwayToo) {
    Background();
    Ptr<Game::Entity> plaque = Plaque();
    Show(plaque, true);
    Frame(plaque, 0.5);
    ExpectRect(Closeup(plaque).GetCorners(), 75.0f, 70.0f, 300.0f, 150.0f, 5.0f);
    ASSERT_EQ(_moves.size(), 1u);
    // Translation (10 - 50, 20 - 60) scaled by 1.5.
    EXPECT_EQ(_moves[0].row(1), Math::float4(0.0f, 1.5f, 0.0f, 0.0f));
    EXPECT_EQ(_moves[0].row(3), Math::float4(-60.0f, -60.0f, 1.0f, 1.0f));

    Frame(plaque, 0.5);
    Show(plaque, false);  // closing runs backwards from the open rectangle
    Frame(plaque, 0.5);
    ExpectRect(Closeup(plaque).GetCorners(), 75.0f, 70.0f, 300.0f, 150.0f, 5.0f);
    EXPECT_EQ(_moves.back().row(3), Math::float4(-60.0f, -60.0f, 1.0f, 1.0f));
    Frame(plaque, 0.5);
    EXPECT_TRUE(Closeup(plaque).IsClosed());
    EXPECT_FALSE(Closeup(plaque).GetPicture()->IsAttached());
    EXPECT_FALSE(plaque->GetBool(Attr::W2DVisible));
    EXPECT_EQ(_moves.back().row(3), Math::float4(10.0f, 20.0f, 1.0f, 1.0f));
}

TEST_F(CloseupWorld, AShownPictureHasItsClosedCornersBeforeItsFirstRender) {
    Ptr<Game::Entity> plaque = Plaque();
    Show(plaque, true);
    const Ptr<W2D::W2DEntity> picture = Closeup(plaque).GetPicture();
    ASSERT_TRUE(picture->GetModel().IsValid());
    EXPECT_FALSE(picture->IsTransformDirty());  // the render keeps the handed corners
    _server->OnFrame();
    const Util::Array<Math::float4> expected = CloseupProperty::ClipCorners(100.0f, 100.0f, 200.0f, 100.0f, 5.0f);
    EXPECT_EQ(picture->GetModel()->GetClipCorners()[0], expected[0]);
    EXPECT_EQ(picture->GetModel()->GetClipCorners()[2], expected[2]);
}

TEST_F(CloseupWorld, PausedGameTimeHoldsTheAnimation) {
    Ptr<Game::Entity> plaque = Plaque();
    Show(plaque, true);
    Frame(plaque, 0.4);
    _clock->Pause();
    Frame(plaque, 0.4);
    EXPECT_FLOAT_EQ(Closeup(plaque).GetElapsed(), 0.4f);
}

TEST_F(CloseupWorld, ActivatedVisibleItIsOpenAtOnceWithTheModelsOwnCorners) {
    Background();
    Ptr<Game::Entity> plaque = Plaque(true);
    const CloseupProperty& closeup = Closeup(plaque);
    EXPECT_FALSE(closeup.IsClosed());
    EXPECT_FALSE(closeup.IsOpening());
    ASSERT_TRUE(closeup.GetPicture()->IsAttached());
    Frame(plaque, 0.4);
    EXPECT_TRUE(_moves.empty());
    const Math::float4 corner = closeup.GetPicture()->GetModel()->GetClipCorners()[0];
    EXPECT_EQ(corner, W2D::W2DModel::ToClipSpace(50.0f, 40.0f, 0.0f));
    Show(plaque, true);  // already open: nothing to run
    EXPECT_FALSE(closeup.IsOpening());
}

TEST_F(CloseupWorld, ASaveWhileOpenRestoresTheBackgroundAndTakesThePictureOff) {
    Ptr<Game::Entity> background = Background();
    Ptr<Game::Entity> plaque = Plaque();
    Show(plaque, true);
    Frame(plaque, 1.0);
    EXPECT_EQ(background->GetMatrix44(Attr::Transform).row(3), Math::float4(-180.0f, -200.0f, 1.0f, 1.0f));
    plaque->OnSave();
    EXPECT_EQ(background->GetMatrix44(Attr::Transform).row(3), Math::float4(10.0f, 20.0f, 1.0f, 1.0f));
    EXPECT_FALSE(Closeup(plaque).GetPicture()->IsAttached());
    EXPECT_FALSE(plaque->GetBool(Attr::W2DVisible));
    EXPECT_FALSE(Closeup(plaque).IsClosed());  // still counts as open
    Show(plaque, true);
    EXPECT_FALSE(Closeup(plaque).IsOpening());
    EXPECT_FALSE(Closeup(plaque).GetPicture()->IsAttached());
    Show(plaque, false);
    EXPECT_TRUE(Closeup(plaque).IsClosing());
    Frame(plaque, 1.0);
    EXPECT_TRUE(Closeup(plaque).IsClosed());
}

// A scroll while the zoom holds the background moves the background's own
// place. The zoom keeps the view it opened on, at once, before the scene is
// drawn: the scroll's step leaves the background unscaled. It closes onto the
// place the scroll took the background to, as does the picture onto the
// closed rectangle on it. Steps of -100 while opening and -50 while open take
// the background to (-140, 20) and the plaque to (-50, 100).
TEST_F(CloseupWorld, AScrollWhileTheZoomHoldsTheBackgroundMovesItsOwnPlace) {
    Ptr<Game::Entity> background = Background();
    Ptr<Game::Entity> plaque = Plaque();
    CloseupProperty& closeup = Closeup(plaque);
    Show(plaque, true);
    Frame(plaque, 0.5);
    const size_t sent = _moves.size();
    Scroll(background, -100.0f);
    ASSERT_EQ(_moves.size(), sent + 1);
    EXPECT_EQ(_moves.back().row(0), Math::float4(1.5f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(_moves.back().row(3), Math::float4(-60.0f, -60.0f, 1.0f, 1.0f));
    Frame(plaque, 0.5);
    ASSERT_FALSE(closeup.IsClosed());
    EXPECT_EQ(_moves.back().row(3), Math::float4(-180.0f, -200.0f, 1.0f, 1.0f));
    Scroll(background, -50.0f);
    ASSERT_EQ(_moves.size(), sent + 3);
    EXPECT_EQ(_moves.back().row(0), Math::float4(2.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(_moves.back().row(3), Math::float4(-180.0f, -200.0f, 1.0f, 1.0f));

    Show(plaque, false);
    Frame(plaque, 0.5);
    ExpectRect(closeup.GetCorners(), 0.0f, 70.0f, 300.0f, 150.0f, 5.0f);
    // Halfway from (-90, -100) to (-140, 20), scaled by 1.5.
    EXPECT_EQ(_moves.back().row(3), Math::float4(-172.5f, -60.0f, 1.0f, 1.0f));
    Frame(plaque, 0.5);
    ASSERT_TRUE(closeup.IsClosed());
    EXPECT_EQ(_moves.back().row(0), Math::float4(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(background->GetMatrix44(Attr::Transform).row(3), Math::float4(-140.0f, 20.0f, 1.0f, 1.0f));
    Scroll(background, -10.0f);  // closed, the zoom lets the background be
    EXPECT_EQ(_moves.size(), sent + 5);
    EXPECT_EQ(background->GetMatrix44(Attr::Transform).row(3), Math::float4(-150.0f, 20.0f, 1.0f, 1.0f));
    plaque->OnSave();
    EXPECT_EQ(background->GetMatrix44(Attr::Transform).row(3), Math::float4(-150.0f, 20.0f, 1.0f, 1.0f));
    EXPECT_EQ(plaque->GetMatrix44(Attr::Transform).row(3), Math::float4(-60.0f, 100.0f, 5.0f, 1.0f));
}

// A scroll step comes after the frame's animation step and before the scene
// is drawn. The plaque moves with the background's own place at once, and so
// must the picture's small end, or the frame shows the picture where the
// plaque stood a step ago. Steps of -100, -40 and +40 take the plaque to
// (0, 100), (-40, 100) and back to (0, 100).
TEST_F(CloseupWorld, AScrollStepMovesThePicturesSmallEndInTheSameFrame) {
    Ptr<Game::Entity> background = Background();
    Ptr<Game::Entity> plaque = Plaque();
    CloseupProperty& closeup = Closeup(plaque);
    const Ptr<W2D::W2DEntity> picture = closeup.GetPicture();
    // The drawn picture, in screen pixels: what its model hands the renderer
    // at the stage's render.
    auto expectDrawn = [&](float x, float y, float w, float h) {
        _server->OnFrame();
        ASSERT_TRUE(picture->GetModel().IsValid());
        const Math::float4(&drawn)[4] = picture->GetModel()->GetClipCorners();
        const float left = (drawn[0].x() + 1.0f + 0.0009765625f) * 512.0f;
        const float top = (1.0f + 0.0013020834f - drawn[0].y()) * 384.0f;
        const float right = (drawn[2].x() + 1.0f + 0.0009765625f) * 512.0f;
        const float bottom = (1.0f + 0.0013020834f - drawn[2].y()) * 384.0f;
        EXPECT_NEAR(left, x, 0.01f);
        EXPECT_NEAR(top, y, 0.01f);
        EXPECT_NEAR(right - left, w, 0.01f);
        EXPECT_NEAR(bottom - top, h, 0.01f);
    };

    Show(plaque, true);
    Scroll(background, -100.0f);
    {
        SCOPED_TRACE("shown, before the first step");
        expectDrawn(0.0f, 100.0f, 200.0f, 100.0f);
    }
    Frame(plaque, 0.5);
    Scroll(background, -40.0f);
    {
        SCOPED_TRACE("halfway open");
        expectDrawn(5.0f, 70.0f, 300.0f, 150.0f);
    }
    Frame(plaque, 0.5);
    Show(plaque, false);
    Frame(plaque, 0.75);
    Scroll(background, 40.0f);
    {
        SCOPED_TRACE("three quarters closed");
        expectDrawn(12.5f, 85.0f, 250.0f, 125.0f);
    }
}

// A save while the zoom holds a scrolled background writes the background's
// own place, where the scroll took it, not where the zoom began.
TEST_F(CloseupWorld, ASaveWhileOpenAfterAScrollWritesWhereTheScrollTookTheBackground) {
    Ptr<Game::Entity> background = Background();
    Ptr<Game::Entity> plaque = Plaque();
    Show(plaque, true);
    Frame(plaque, 0.5);
    Scroll(background, -100.0f);
    Frame(plaque, 0.5);
    Scroll(background, 30.0f);
    plaque->OnSave();
    EXPECT_EQ(background->GetMatrix44(Attr::Transform).row(3), Math::float4(-60.0f, 20.0f, 1.0f, 1.0f));
    EXPECT_EQ(plaque->GetMatrix44(Attr::Transform).row(3), Math::float4(30.0f, 100.0f, 5.0f, 1.0f));
}

// A wide level's scroll moves the background and writes its place: the
// closed rectangle goes with it, so the close-up opens out of the scene where
// it is seen and the zoom starts from where the background stands. The
// background scrolls by (-300, 0), which takes the closed rectangle to
// (-200, 100).
class ScrolledCloseupWorld : public CloseupWorld {
protected:
    void ExpectOpensAndClosesAtTheScrolledPlace(const Ptr<Game::Entity>& plaque) {
        CloseupProperty& closeup = Closeup(plaque);
        Show(plaque, true);
        const Ptr<W2D::W2DEntity> picture = closeup.GetPicture();
        ASSERT_TRUE(picture->GetModel().IsValid());
        EXPECT_EQ(picture->GetModel()->GetClipCorners()[0], W2D::W2DModel::ToClipSpace(-200.0f, 100.0f, 5.0f));
        EXPECT_EQ(closeup.GetOffset(), Math::float2(250.0f, -60.0f));
        Frame(plaque, 0.5);
        ExpectRect(closeup.GetCorners(), -75.0f, 70.0f, 300.0f, 150.0f, 5.0f);
        Frame(plaque, 0.5);
        EXPECT_EQ(closeup.GetBackgroundEnd().row(3), Math::float4(210.0f, -100.0f, 1.0f, 1.0f));
        ASSERT_FALSE(_moves.empty());
        EXPECT_EQ(_moves.back().row(3), Math::float4(420.0f, -200.0f, 1.0f, 1.0f));
        Show(plaque, false);
        Frame(plaque, 0.5);
        ExpectRect(closeup.GetCorners(), -75.0f, 70.0f, 300.0f, 150.0f, 5.0f);
        Frame(plaque, 0.5);
        EXPECT_TRUE(closeup.IsClosed());
        EXPECT_EQ(_moves.back().row(3), Math::float4(-290.0f, 20.0f, 1.0f, 1.0f));
    }
};

TEST_F(ScrolledCloseupWorld, ItOpensOutOfTheSceneWhereTheBackgroundTookIt) {
    Ptr<Game::Entity> background = Background();
    Ptr<Game::Entity> plaque = Plaque();
    background->SetMatrix44(Attr::Transform, Math::matrix44::translation(-290.0f, 20.0f, 1.0f));
    ExpectOpensAndClosesAtTheScrolledPlace(plaque);
}

// A save with the close-up shut leaves the background where it was scrolled
// and writes the closed rectangle where it went; a close-up built afresh on
// that world (the level loaded again) opens from the same place.
TEST_F(ScrolledCloseupWorld, ASaveWritesTheClosedRectangleWhereTheBackgroundTookIt) {
    Ptr<Game::Entity> background = Background();
    Ptr<Game::Entity> plaque = Plaque();
    background->SetMatrix44(Attr::Transform, Math::matrix44::translation(-290.0f, 20.0f, 1.0f));
    plaque->OnSave();
    EXPECT_EQ(background->GetMatrix44(Attr::Transform).row(3), Math::float4(-290.0f, 20.0f, 1.0f, 1.0f));
    EXPECT_EQ(plaque->GetMatrix44(Attr::Transform).row(3), Math::float4(-200.0f, 100.0f, 5.0f, 1.0f));
    // The same close-up goes on from there, and so does one built afresh.
    ExpectOpensAndClosesAtTheScrolledPlace(plaque);
    _entityManager->RemoveEntity(plaque);
    _moves.clear();
    ExpectOpensAndClosesAtTheScrolledPlace(Plaque(false, Math::float2(-200.0f, 100.0f)));
}

TEST_F(CloseupWorld, AHideWhileOpeningLetsTheOpeningEndOpen) {
    Ptr<Game::Entity> plaque = Plaque();
    Show(plaque, true);
    Frame(plaque, 0.4);
    Show(plaque, false);
    EXPECT_FALSE(plaque->GetBool(Attr::W2DVisible));
    EXPECT_FALSE(Closeup(plaque).IsClosing());
    Frame(plaque, 1.0);
    EXPECT_FALSE(Closeup(plaque).IsClosed());
    EXPECT_TRUE(plaque->GetBool(Attr::W2DVisible));
}

TEST_F(CloseupWorld, AClosedSizeOfZeroOpensWithoutZoomingTheBackground) {
    Background();
    TestSupport::ReportRecorder reports;
    Ptr<Game::Entity> plaque = Attach("Item", "key", [](Game::Entity& entity) {
        entity.SetString(Attr::W2DGraphics, "plaque");
        entity.SetBool(Attr::W2DVisible, false);
        entity.SetFloat4(Attr::NormalSize, Math::float4(0.0f, 100.0f, 400.0f, 200.0f));
    });
    EXPECT_NE(reports.Printed().find("'key' has a closed size of zero"), std::string::npos);
    EXPECT_EQ(Closeup(plaque).GetScale(), Math::float2(1.0f, 1.0f));
    Show(plaque, true);
    Frame(plaque, 1.0);
    EXPECT_FALSE(Closeup(plaque).IsClosed());
    EXPECT_TRUE(_moves.empty());
}

TEST_F(CloseupWorld, WithoutTheEndTransformOrTheSizesItStillOpensAndCloses) {
    TestSupport::ReportRecorder reports;
    Ptr<Game::Entity> bare = Make("Item", "key");
    bare->SetString(Attr::W2DGraphics, "plaque");
    bare->SetMatrix44(Attr::Transform, Math::matrix44::translation(100.0f, 100.0f, 5.0f));
    _entityManager->AttachEntity(bare);
    Show(bare, true);
    Frame(bare, 1.0);
    Show(bare, false);
    Frame(bare, 1.0);
    EXPECT_TRUE(Closeup(bare).IsClosed());
}

} // namespace
