#include "w2d/PeepingManagerBase.h"

#include "managers/GameMessages.h"

#include <gtest/gtest.h>

namespace {

// Frames until the move is handled, and the offset it ends at.
struct AnchorRun {
    int frames = 0;
    float offset = 0.0f;
};

AnchorRun RunAnchorMove(PeepingManagerBase& manager, int target) {
    Ptr<W2DGameFeature::MoveToAnchor> move = W2DGameFeature::MoveToAnchor::Create();
    move->target = target;
    manager.MoveToAnchor(move);
    AnchorRun run;
    while (!move->Handled() && run.frames < 1000) {
        manager.OnFrame();
        run.frames++;
    }
    run.offset = manager.GetScrollOffset();
    return run;
}

TEST(PeepingManagerBaseTest, AnchorMovesStepTenUnitsAFrameIntoTheirBand) {
    struct Case {
        float start;
        int target;
        int frames;  // including the frame that finds the offset in the band
        float end;
    };
    const Case cases[] = {
        {0.0f, 1, 51, 500.0f},     // "leftborder": 50 steps of +10
        {0.0f, -1, 51, -500.0f},   // "rightborder"
        {-37.0f, 0, 5, 3.0f},      // "centre": -27, -17, -7, 3
        {505.0f, 1, 1, 505.0f},    // already in the band
        {512.0f, 1, 1, 512.0f},    // bounds included
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.target);
        Ptr<PeepingManagerBase> manager = PeepingManagerBase::Create();
        manager->OnActivate();
        manager->ScrollBy(c.start);
        const AnchorRun run = RunAnchorMove(*manager, c.target);
        EXPECT_EQ(run.frames, c.frames);
        EXPECT_FLOAT_EQ(run.offset, c.end);
        EXPECT_FALSE(manager->IsAutoScrolling());
        manager->OnDeactivate();
    }
}

TEST(PeepingManagerBaseTest, OnlyMoveToAnchorStartsAMoveAndTheScrollLockIsKept) {
    Ptr<PeepingManagerBase> manager = PeepingManagerBase::Create();
    EXPECT_EQ(PeepingManagerBase::Instance(), manager.Get());
    manager->MoveToAnchor(W2DGameFeature::ShowPauseScreen::Create());
    EXPECT_FALSE(manager->IsAutoScrolling());
    manager->SetScrollLocked(true);
    EXPECT_TRUE(manager->IsScrollLocked());
    // A running border move still completes while locked.
    EXPECT_EQ(RunAnchorMove(*manager, 1).offset, 500.0f);
}

} // namespace
