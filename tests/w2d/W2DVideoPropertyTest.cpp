/*
 * Sends video and visibility messages to an entity with a video property and checks the video
 * entity that the property creates, keeps, pauses or drops. The property owns at most one video at
 * a time. Hiding or stopping discards it, and showing again makes a new one.
 */
#include "w2d/W2DVideoProperty.h"

#include "VisualWorld.h"
#include "support/ReportRecorder.h"
#include "w2d/W2DVideoEntity.h"

#include <gtest/gtest.h>

namespace {

namespace GF = W2DGraphicsFeature;
using W2DGameFeature::W2DVideoProperty;

class W2DVideoPropertyTest : public W2DTest::VisualWorld {
protected:
    W2DVideoPropertyTest() : VisualWorld({"W2DGameFeature::W2DVideoProperty"}) {}

    // The attributes are filled in by the callback handed to Attach, since a visible entity has
    // its video as soon as Attach returns.
    Ptr<Game::Entity> Video(const char* file, bool visible = true) {
        return Attach("Item", "key", [&](Game::Entity& entity) {
            entity.SetString(Attr::VideoFiles, file);
            entity.SetBool(Attr::W2DVisible, visible);
        });
    }
    static const Ptr<W2D::W2DVideoEntity>& VideoOf(const Ptr<Game::Entity>& entity) {
        return Find<W2DVideoProperty>(entity).GetVideo();
    }
    template <class MESSAGE>
    static void Request(const Ptr<Game::Entity>& entity) {
        Send(entity, MESSAGE::Create());
    }
};

TEST_F(W2DVideoPropertyTest, AVideoLiesInAFolderNamedAfterIt) {
    Ptr<Game::Entity> entity = Video("intro.ogv");
    const Ptr<W2D::W2DVideoEntity>& video = VideoOf(entity);
    ASSERT_TRUE(video.IsValid());
    EXPECT_EQ(video->modelName, Util::String("video:intro/intro.ogv"));
    EXPECT_EQ(video->videoName, Util::String("intro"));
    EXPECT_EQ(video->size, Math::float2(64.0f, 32.0f));
    EXPECT_FALSE(video->looping);
    EXPECT_EQ(video->GetTransform().row(3), Math::float4(100.0f, 200.0f, 10.0f, 1.0f));
    EXPECT_EQ(video->GetStage(), Stage());
}

TEST_F(W2DVideoPropertyTest, StartPauseShowAndStopActOnOneVideo) {
    Ptr<Game::Entity> entity = Video("intro.ogv", false);
    EXPECT_FALSE(VideoOf(entity).IsValid());
    Request<GF::StartVideo>(entity);
    // VideoOf returns a reference to the property's own pointer. The copy keeps the first video
    // alive, so it can be compared and examined after the property has dropped it.
    const Ptr<W2D::W2DVideoEntity> video = VideoOf(entity);
    Request<GF::StartVideo>(entity);
    EXPECT_EQ(VideoOf(entity), video);
    EXPECT_EQ(StageSize(), 1);

    Request<GF::PauseVideo>(entity);
    // Starting again neither replaces the video nor ends the pause; of the messages sent here, it
    // is the show that lets it run on.
    Request<GF::StartVideo>(entity);
    EXPECT_TRUE(video->paused);
    Request<GF::ResumeVideo>(entity);  // taken without effect
    EXPECT_TRUE(video->paused);
    Send(entity, Visibility(true));
    EXPECT_EQ(VideoOf(entity), video);
    EXPECT_FALSE(video->paused);
    EXPECT_TRUE(entity->GetBool(Attr::W2DVisible));

    Send(entity, Visibility(false));
    EXPECT_FALSE(VideoOf(entity).IsValid());
    EXPECT_FALSE(video->IsAttached());
    Send(entity, Visibility(true));
    EXPECT_NE(VideoOf(entity), video);  // a new one, from the beginning
    Request<GF::StopVideo>(entity);
    EXPECT_FALSE(VideoOf(entity).IsValid());
    EXPECT_EQ(StageSize(), 0);
}

// Refused are a step to the parent folder, an absolute path, a colon and backslashes. The report
// names the entity's key, so the faulty row can be found.
TEST_F(W2DVideoPropertyTest, AFileNameThatWouldLeaveTheVideoFolderIsRefused) {
    TestSupport::ReportRecorder reports;
    for (const char* file : {"../secret.ogv", "/etc/passwd", "c:intro.ogv", "a\\..\\b.ogv"}) {
        SCOPED_TRACE(file);
        Ptr<Game::Entity> entity = Video(file);
        EXPECT_FALSE(VideoOf(entity).IsValid());
        _entityManager->RemoveEntity(entity);
    }
    EXPECT_NE(reports.Printed().find("'key'"), std::string::npos);
    // An empty name still makes its entity; the render side finds no file.
    Ptr<Game::Entity> empty = Video("");
    ASSERT_TRUE(VideoOf(empty).IsValid());
    EXPECT_EQ(VideoOf(empty)->modelName, Util::String("video:/"));
}

} // namespace
