/*
 * Drives particle, video and effect entities through a stage and checks which records reach the
 * renderer and how an entity without repetition comes to its end. A frame runs the stage's update,
 * then its render, then a fake render side that answers finished queries, so an answer given in
 * one frame can be acted on in the next at the earliest. The tests read the outcome from the
 * shared scene, either as the record held for an element id or as the number handed over since the
 * last count. The three kinds differ in when they ask for their end and in whether they leave the
 * stage by themselves.
 */
#include "w2d/W2DEffect.h"
#include "w2d/W2DParticleEntity.h"
#include "w2d/W2DVideoEntity.h"

#include "W2DSceneFixture.h"
#include "ui/EffectFinished.h"
#include "ui/ParticleFinished.h"
#include "ui/VideoFinished.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using W2DTest::Scene;

// The render side's answer to a finished query it received: handled, and
// finished once the effect has run for the chosen number of frames.
template <class MESSAGE>
class FakeRenderSide {
public:
    // The count includes the tick that first sees the query: with 3, the first two ticks only mark
    // it handled and the third also marks it finished.
    explicit FakeRenderSide(Scene& scene, int framesToEnd) : _scene(scene), _framesLeft(framesToEnd) {}

    // One frame of the render side: every query it holds is answered.
    void Tick() {
        // The query's count starts at 0 through the map's default value. Finished is set before
        // handled, so a query marked handled in its last tick already carries the final answer.
        for (MESSAGE* query : _scene.graphics.All<MESSAGE>()) {
            if (++_frames[query] >= _framesLeft) {
                query->SetFinished(true);
            }
            query->SetHandled(true);
        }
    }

private:
    Scene& _scene;
    // Despite its name this is a fixed threshold that is not counted down; the running counts are
    // kept per query in the map.
    int _framesLeft;
    std::map<MESSAGE*, int> _frames;
};

// GoogleTest builds a new fixture for each test, so element ids, records and logged queries start
// from a fresh scene.
class W2DSceneEntitiesTest : public ::testing::Test {
protected:
    // The stage's frame, its render, then the render side's frame.
    template <class MESSAGE>
    void Frame(FakeRenderSide<MESSAGE>& side) {
        // The render side ticks last, so it can answer a query sent in the same frame, while the
        // entity can see that answer only in a later one.
        _scene.stage->OnFrame();
        _scene.stage->Render();
        side.Tick();
    }

    Scene _scene;
};

TEST_F(W2DSceneEntitiesTest, AParticleHandsItsPositionAsAFractionOfTheScreenAndMovesAgain) {
    Ptr<W2D::W2DParticleEntity> particle = W2D::W2DParticleEntity::Create();
    EXPECT_NE(particle->GetElementId(), 0u);
    EXPECT_EQ(particle->GetFinishedMessage()->GetElementId(), static_cast<int32_t>(particle->GetElementId()));
    particle->SetParticleName("sparkle");
    EXPECT_EQ(particle->GetParticlePath(), Util::String("sparkle/sparkle"));
    // On the 1024 by 768 screen, 512 / 1024 and 384 / 768 both give 0.5, and the z of 3000 becomes
    // the record's layer.
    particle->SetTransform(Math::matrix44::translation(512.0f, 384.0f, 3000.0f));
    uint8_t bytes[4] = {1, 0, 1, 1};
    particle->changeImage.width = 2;
    particle->changeImage.height = 2;
    // The aliasing constructor with an empty owner yields a pointer to the local array that owns
    // and frees nothing. The array must therefore outlive the uses of the image, and the record
    // can be checked for carrying the very same pointer.
    particle->changeImage.pixels = std::shared_ptr<const uint8_t>(std::shared_ptr<void>(), bytes);
    particle->changeImage.count = 3;
    _scene.stage->AttachEntity(particle.Cast<W2D::W2DEntity>());
    _scene.stage->OnFrame();
    _scene.stage->Render();

    const UIElementRenderData* record = _scene.Record(particle->GetElementId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, 3);
    EXPECT_EQ(record->layer, 3000);
    EXPECT_EQ(Math::float4(record->points[0]), Math::float4(0.5f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(record->particleName, Util::String("sparkle/sparkle"));
    EXPECT_TRUE(record->loop);
    EXPECT_EQ(record->particleImage.width, 2);
    EXPECT_EQ(record->particleImage.pixels.get(), bytes);
    // Counting also flushes the renderer and clears the log, so the next count covers just the
    // frames that follow.
    EXPECT_EQ(_scene.TakeHandedOver(), 1);

    _scene.stage->OnFrame();
    _scene.stage->Render();
    EXPECT_EQ(_scene.TakeHandedOver(), 0);  // unchanged: nothing handed over
    // A new transform is enough to cause another record, without a change flag set here: 102.4 /
    // 1024 and 76.8 / 768 both give 0.1.
    particle->SetTransform(Math::matrix44::translation(102.4f, 76.8f, 7.0f));
    _scene.stage->OnFrame();
    _scene.stage->Render();
    // The record is looked up again because the move arrives as a pending update, which the lookup
    // prefers to the first record.
    record = _scene.Record(particle->GetElementId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->layer, 7);
    EXPECT_FLOAT_EQ(record->points[0].x(), 0.1f);
    EXPECT_FLOAT_EQ(record->points[0].y(), 0.1f);
}

// A repeating emitter never asks for its end; a one-shot emitter asks after
// its first record, finishes when told, and its stage then drops it, keeping
// the order of the others.
TEST_F(W2DSceneEntitiesTest, AOneShotParticleFinishesAndItsStageDropsIt) {
    // The one-shot emitter is attached between two others, so dropping it shows whether its
    // neighbours keep their order.
    Ptr<W2D::W2DParticleEntity> repeating = W2D::W2DParticleEntity::Create();
    repeating->SetParticleName("glow");
    Ptr<W2D::W2DParticleEntity> oneShot = W2D::W2DParticleEntity::Create();
    oneShot->SetParticleName("sparkle");
    oneShot->repeat = false;
    Ptr<W2D::W2DEntity> plain = W2D::W2DEntity::Create();
    for (const Ptr<W2D::W2DEntity>& entity : {repeating.Cast<W2D::W2DEntity>(), oneShot.Cast<W2D::W2DEntity>(), plain}) {
        _scene.stage->AttachEntity(entity);
    }
    FakeRenderSide<CoreUI::ParticleFinished> side(_scene, 3);

    Frame(side);  // the first records
    EXPECT_FALSE(oneShot->IsEndQuerySent());
    Frame(side);  // the query goes over
    ASSERT_TRUE(oneShot->IsEndQuerySent());
    EXPECT_EQ(_scene.graphics.All<CoreUI::ParticleFinished>().size(), 1u);
    EXPECT_EQ(_scene.graphics.All<CoreUI::ParticleFinished>()[0], oneShot->GetFinishedMessage().Get());
    // The previous frame's tick brought the query to count 1. Two more frames bring it to 3, which
    // marks it finished, and the third pass of this loop gives the entity the frame it needs to
    // read the answer. The bound keeps a missing answer from looping for ever.
    for (int i = 0; i < 3 && !oneShot->finished; i++) {
        Frame(side);
    }
    ASSERT_TRUE(oneShot->finished);
    // Finishing takes effect in two steps: the entity is already stopped, detached, without its
    // message and gone from the server and the renderer, while the stage's own list still holds
    // its slot.
    EXPECT_TRUE(oneShot->IsStopped());
    EXPECT_FALSE(oneShot->IsAttached());
    EXPECT_FALSE(oneShot->GetFinishedMessage().IsValid());
    EXPECT_EQ(_scene.Record(oneShot->GetElementId()), nullptr);
    EXPECT_EQ(_scene.server->GetEntities().FindIndex(oneShot.Cast<W2D::W2DEntity>()), -1);
    EXPECT_EQ(_scene.stage->GetEntities().Size(), 3);  // still there until the next frame

    Frame(side);
    const Util::Array<Ptr<W2D::W2DEntity>>& left = _scene.stage->GetEntities();
    ASSERT_EQ(left.Size(), 2);
    EXPECT_EQ(left[0], repeating.Cast<W2D::W2DEntity>());
    EXPECT_EQ(left[1], plain);
    EXPECT_FALSE(repeating->IsEndQuerySent());
    EXPECT_FALSE(repeating->finished);
}

// Only updates run here, no render, so no record is submitted. Without a submitted record the
// particle holds its query back, even though it does not repeat.
TEST_F(W2DSceneEntitiesTest, AParticleNeverRenderedNeverAsksForItsEnd) {
    Ptr<W2D::W2DParticleEntity> particle = W2D::W2DParticleEntity::Create();
    particle->SetParticleName("sparkle");
    particle->repeat = false;
    _scene.stage->AttachEntity(particle.Cast<W2D::W2DEntity>());
    for (int i = 0; i < 5; i++) {
        _scene.stage->OnFrame();
    }
    EXPECT_FALSE(particle->IsSubmitted());
    EXPECT_FALSE(particle->IsEndQuerySent());
    EXPECT_TRUE(_scene.graphics.All<CoreUI::ParticleFinished>().empty());
}

TEST_F(W2DSceneEntitiesTest, AVideoHandsItsCornersInScreenUnitsAndAsksForItsEndOnlyWithoutLooping) {
    Ptr<W2D::W2DVideoEntity> video = W2D::W2DVideoEntity::Create();
    // The path in the model name ends up as the record's video name, and the entity's own video
    // name as the record's video type.
    video->modelName = "video:intro/intro";
    video->videoName = "intro";
    video->size = Math::float2(200.0f, 100.0f);
    video->SetTransform(Math::matrix44::translation(10.0f, 20.0f, 5.0f));
    _scene.stage->AttachEntity(video.Cast<W2D::W2DEntity>());
    EXPECT_FALSE(video->GetModel().IsValid());  // a path, not a model
    EXPECT_NE(_scene.server->GetEntities().FindIndex(video.Cast<W2D::W2DEntity>()), -1);
    FakeRenderSide<CoreUI::VideoFinished> side(_scene, 2);

    Frame(side);
    const UIElementRenderData* record = _scene.Record(video->GetElementId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, 4);
    EXPECT_EQ(record->layer, 5);
    // The corners start at the position and go along y first: 20 + 100 gives 120, then 10 + 200
    // gives 210. The layer comes from the z of 5, separately from the corners' third component.
    const Math::float4 corners[4] = {{10, 20, 10, 1}, {10, 120, 10, 1}, {210, 120, 10, 1}, {210, 20, 10, 1}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(Math::float4(record->points[i]), corners[i]) << i;
    }
    EXPECT_EQ(record->videoName, Util::String("video:intro/intro"));
    EXPECT_EQ(record->videoType, Util::String("intro"));
    EXPECT_TRUE(record->loop);
    for (int i = 0; i < 5; i++) {
        Frame(side);
    }
    EXPECT_FALSE(video->IsEndQuerySent());  // looping: never asks

    // The video has been on screen for several frames, so clearing the loop flag and raising the
    // change flag is what makes it ask. If the query goes over in the first frame, the second tick
    // finishes it and the third frame reads the answer, which leaves one frame spare.
    video->looping = false;
    video->changed = true;
    for (int i = 0; i < 4 && !video->finished; i++) {
        Frame(side);
    }
    EXPECT_TRUE(video->finished);
    EXPECT_TRUE(video->IsAttached());  // its owner decides what follows
    // Unlike the one-shot particle, a finished video is not dropped by the next update, so it has
    // to be removed explicitly before its record goes.
    _scene.stage->OnFrame();
    EXPECT_EQ(_scene.stage->GetEntities().Size(), 1);
    _scene.stage->RemoveEntity(video.Cast<W2D::W2DEntity>());
    EXPECT_EQ(_scene.Record(video->GetElementId()), nullptr);
}

TEST_F(W2DSceneEntitiesTest, AnEffectAsksForItsEndBeforeItsFirstRecordAndLeavesWhenDone) {
    Ptr<W2D::W2DEffect> effect = W2D::W2DEffect::Create();
    effect->effectClass = "PageTurn";
    effect->depth = 2000000;
    effect->changed = true;
    _scene.stage->AttachEntity(effect.Cast<W2D::W2DEntity>());
    FakeRenderSide<CoreUI::EffectFinished> side(_scene, 2);

    // Update and render are called separately here to look between them: the query is already sent
    // after the update, while the record appears only with the render.
    _scene.stage->OnFrame();
    EXPECT_TRUE(effect->IsEndQuerySent());
    EXPECT_EQ(_scene.Record(effect->GetElementId()), nullptr);
    _scene.stage->Render();
    const UIElementRenderData* record = _scene.Record(effect->GetElementId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, 8);
    EXPECT_EQ(record->layer, 2000000);
    EXPECT_EQ(record->effectClassName, Util::String("PageTurn"));
    side.Tick();

    // The tick above was the first of two. The next frame's tick marks the query finished and the
    // frame after that lets the effect act on it.
    for (int i = 0; i < 3 && !effect->finished; i++) {
        Frame(side);
    }
    ASSERT_TRUE(effect->finished);
    EXPECT_FALSE(effect->IsAttached());
    EXPECT_EQ(_scene.Record(effect->GetElementId()), nullptr);
    _scene.stage->OnFrame();
    EXPECT_TRUE(_scene.stage->GetEntities().IsEmpty());
}

// Hostile depths reach the record as 0 rather than as undefined casts.
TEST_F(W2DSceneEntitiesTest, NonFiniteDepthsGoOverAsZero) {
    // NaN and infinity have no integer value, and -1e20 is finite but far below the least 32-bit
    // integer, about -2.1e9. Rendering without an update before it is enough to get the record.
    for (float z : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e20f}) {
        Ptr<W2D::W2DParticleEntity> particle = W2D::W2DParticleEntity::Create();
        particle->SetParticleName("glow");
        particle->SetTransform(Math::matrix44::translation(0.0f, 0.0f, z));
        _scene.stage->AttachEntity(particle.Cast<W2D::W2DEntity>());
        _scene.stage->Render();
        const UIElementRenderData* record = _scene.Record(particle->GetElementId());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->layer, 0);
    }
}

} // namespace
