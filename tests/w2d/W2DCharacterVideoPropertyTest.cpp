/*
 * Tests a character shown as a set of video clips, one of which is current. Semicolon lists in the
 * entity's cells give the clips' names, files and times, and the property turns them into video
 * entities on the stage when the character is attached. Messages then switch, fade, stop, turn or
 * move the clips, while stepped frames let the timers run. The checks read both the clips and the
 * entity's cells, since a request can change the saved state as well as the picture.
 */
#include "w2d/W2DCharacterVideoProperty.h"

#include "VisualWorld.h"
#include "support/ReportRecorder.h"
#include "w2d/W2DVideoEntity.h"

#include <gtest/gtest.h>

namespace {

namespace GF = W2DGraphicsFeature;
using W2DGameFeature::W2DCharacterVideoProperty;

// The cat: "idle" (time 0, the default) and "wave" (3.5 s), in the "key" row.
class W2DCharacterVideoPropertyTest : public W2DTest::VisualWorld {
protected:
    W2DCharacterVideoPropertyTest() : VisualWorld({"W2DGameFeature::W2DCharacterVideoProperty"}) {}

    // The test's setup runs after the cat's own cells, so it can replace any of them, and before
    // the entity is attached, so the property starts with the final values.
    template <class SETUP>
    Ptr<Game::Entity> Character(SETUP setup) {
        return Attach("Item", "key", [&](Game::Entity& entity) {
            // The three lists are matched by position: "wave" is the second name and takes the
            // second file and the second time.
            entity.SetString(Attr::VideoNames, "idle;wave");
            entity.SetString(Attr::VideoFiles, "cat_idle/cat_idle.ogv;cat_wave/cat_wave.ogv");
            entity.SetString(Attr::VideoTiming, "0;3.5");
            entity.SetString(Attr::DefaultVideo, "idle");
            setup(entity);
        });
    }
    Ptr<Game::Entity> Character() {
        return Character([](Game::Entity&) {});
    }
    static W2DCharacterVideoProperty& Cat(const Ptr<Game::Entity>& entity) {
        return Find<W2DCharacterVideoProperty>(entity);
    }
    static Ptr<GF::SetVideo> Play(const char* clip, bool returnToIdle, bool faded = false) {
        Ptr<GF::SetVideo> request = GF::SetVideo::Create();
        request->videoName = clip;
        request->returnToIdle = returnToIdle;
        request->faded = faded;
        return request;
    }
    // Asks the clip itself, which can differ from the entity's visible cell while a fade runs. The
    // clip must exist, as the result is dereferenced.
    static bool Seen(const Ptr<Game::Entity>& entity, const char* clip) {
        return Cat(entity).GetClip(clip)->IsVisible();
    }
    // Reads the "idle" clip whichever clip is current.
    static float Alpha(const Ptr<Game::Entity>& entity) {
        return Cat(entity).GetClip("idle")->GetVideoColour().w();
    }
    void Frames(int count, double frameSec) {
        for (int i = 0; i < count; i++) {
            Step(frameSec);
        }
    }
};

TEST_F(W2DCharacterVideoPropertyTest, EveryClipStandsOnTheStageUnderTheCharactersName) {
    Ptr<Game::Entity> cat = Character();
    EXPECT_EQ(Cat(cat).GetNumClips(), 2);
    EXPECT_EQ(StageSize(), 2);
    const Ptr<W2D::W2DVideoEntity> wave = Cat(cat).GetClip("wave");
    // The file name gets the "video:" prefix, while videoName holds the name of the entity, not of
    // the clip.
    EXPECT_EQ(wave->modelName, Util::String("video:cat_wave/cat_wave.ogv"));
    EXPECT_EQ(wave->videoName, Util::String("key"));
    EXPECT_TRUE(wave->looping);
    EXPECT_EQ(wave->size, Math::float2(64.0f, 32.0f));
    EXPECT_TRUE(Seen(cat, "idle"));
    EXPECT_FALSE(Seen(cat, "wave"));
}

TEST_F(W2DCharacterVideoPropertyTest, ARequestedClipReturnsToIdleAfterItsTime) {
    Ptr<Game::Entity> cat = Character();
    Frames(10, 0.05);  // the default's time of 0 keeps the clip timer near 0
    // If the half second spent in "idle" counted towards the new clip, "wave" would end 0.5 s
    // early and the check before the last two frames would fail.
    Send(cat, Play("wave", true));
    EXPECT_TRUE(Seen(cat, "wave"));
    EXPECT_FALSE(Seen(cat, "idle"));
    // A clip that returns to idle is temporary, so the saved default stays.
    EXPECT_EQ(cat->GetString(Attr::DefaultVideo), Util::String("idle"));
    // 60 frames of 0.05 s make 3.0 s; the ten long frames then add 0.1 s instead of 5 s.
    Frames(60, 0.05);
    Frames(10, 0.5);  // long frames count 0.01 s each: 3.1 s
    // 3.1 s plus 7 x 0.05 s is 3.45 s, just short of the clip's 3.5 s; the two frames after the
    // check bring it to 3.55 s and so back to "idle".
    Frames(7, 0.05);
    EXPECT_EQ(Cat(cat).GetCurrentClip(), Util::String("wave"));
    Frames(2, 0.05);
    EXPECT_EQ(Cat(cat).GetCurrentClip(), Util::String("idle"));
    EXPECT_TRUE(Seen(cat, "idle"));
    EXPECT_FALSE(Seen(cat, "wave"));
}

TEST_F(W2DCharacterVideoPropertyTest, AClipWithoutReturnBecomesTheSavedDefault) {
    Ptr<Game::Entity> cat = Character();
    Send(cat, Play("wave", false));
    EXPECT_EQ(cat->GetString(Attr::DefaultVideo), Util::String("wave"));
    // Ten seconds, far beyond the 3.5 s after which a returning clip would have ended.
    Frames(200, 0.05);
    EXPECT_EQ(Cat(cat).GetCurrentClip(), Util::String("wave"));
}

TEST_F(W2DCharacterVideoPropertyTest, AFadedSwitchFadesOutSwitchesAndFadesIn) {
    Ptr<Game::Entity> cat = Character();
    Send(cat, Play("idle", true, true));  // the clip that plays: only the fade time changes
    EXPECT_FALSE(Cat(cat).IsFading());
    EXPECT_FLOAT_EQ(Cat(cat).GetFadeDuration(), 0.2f);

    Send(cat, Play("wave", true, true));
    // Half of the 0.2 s fade-out: alpha is 1 - 0.1 / 0.2 = 0.5.
    Step(0.1);
    EXPECT_NEAR(Alpha(cat), 0.5f, 1e-5f);
    Step(0.1);  // the fade-out ends: the old clip goes, the new one shows before its fade-in
    EXPECT_FALSE(Seen(cat, "idle"));
    EXPECT_TRUE(Seen(cat, "wave"));
    // The entity's cell reads hidden at the turning point although the new clip itself is visible;
    // it is true again once the fade-in is over.
    EXPECT_FALSE(cat->GetBool(Attr::W2DVisible));
    // Two steps of 0.1 s complete the fade-in of 0.2 s.
    Step(0.1);
    Step(0.1);
    EXPECT_FALSE(Cat(cat).IsFading());
    EXPECT_TRUE(cat->GetBool(Attr::W2DVisible));
    // "wave" is current now, yet the hidden "idle" clip has its full alpha back too.
    EXPECT_NEAR(Alpha(cat), 1.0f, 1e-5f);
}

TEST_F(W2DCharacterVideoPropertyTest, ShowAndHideFadeToTheDefaultColoursAlpha) {
    Ptr<Game::Entity> cat = Character([](Game::Entity& e) {
        // An alpha other than 1 tells the two fade targets apart from plain 0 and 1. At 0.5 both 1
        // - a and a come to 0.5, so the two directions end on the same value.
        e.SetFloat4(Attr::DefaultColor, Math::float4(1.0f, 1.0f, 1.0f, 0.5f));
    });
    Send(cat, Visibility(false));
    // The cell changes with the message, while the picture goes only when the fade has ended.
    EXPECT_FALSE(cat->GetBool(Attr::W2DVisible));
    // A frame of no length lets the fade write its starting alpha without moving on.
    Step(0.0);
    EXPECT_FLOAT_EQ(Alpha(cat), 1.0f);  // from 1 ...
    // After 0.3 s the clip must still be seen; the further 0.05 s takes the fade to its end.
    Frames(3, 0.1);
    EXPECT_TRUE(Seen(cat, "idle"));
    Step(0.05);
    EXPECT_NEAR(Alpha(cat), 0.5f, 1e-5f);  // ... down to 1 - a
    EXPECT_FALSE(Seen(cat, "idle"));
    EXPECT_FALSE(cat->GetBool(Attr::W2DVisible));

    Send(cat, Visibility(true));
    EXPECT_TRUE(Seen(cat, "idle"));  // seen from the start of its fade-in
    EXPECT_TRUE(cat->GetBool(Attr::W2DVisible));
    Frames(3, 0.1);
    Step(0.05);
    EXPECT_NEAR(Alpha(cat), 0.5f, 1e-5f);  // up to a
    EXPECT_FALSE(Cat(cat).IsFading());
}

TEST_F(W2DCharacterVideoPropertyTest, AHiddenCharacterStartsTransparent) {
    // The cell is false before the entity is attached, so there is no fade to wait for: alpha is 0
    // without a single step.
    Ptr<Game::Entity> cat = Character([](Game::Entity& e) { e.SetBool(Attr::W2DVisible, false); });
    EXPECT_FLOAT_EQ(Alpha(cat), 0.0f);
    EXPECT_FALSE(Seen(cat, "idle"));
}

TEST_F(W2DCharacterVideoPropertyTest, StoppedClipsStayOffTheStage) {
    Ptr<Game::Entity> cat = Character();
    Send(cat, GF::PauseVideo::Create());
    EXPECT_TRUE(Cat(cat).GetClip("idle")->paused);
    Send(cat, GF::StopVideo::Create());
    // Stopping takes both clips off the stage, the hidden "wave" included, but the property keeps
    // them, as the lookup of "idle" below still finds one.
    EXPECT_EQ(StageSize(), 0);
    Send(cat, GF::StartVideo::Create());
    // Starting again clears the pause without putting the clips back.
    EXPECT_EQ(StageSize(), 0);
    EXPECT_FALSE(Cat(cat).GetClip("idle")->paused);
}

TEST_F(W2DCharacterVideoPropertyTest, MovesCarryTheCurrentClipAndTurnsShowOnCurves) {
    Ptr<Game::Entity> cat = Character();
    Ptr<GF::Rotate> turn = GF::Rotate::Create();
    turn->duration = 1.0f;
    turn->angle = 90.0f;
    Send(cat, turn);
    // With the 20 frames that follow this makes 1.05 s, enough to finish a turn of one second.
    Step(0.05);
    Frames(20, 0.05);
    EXPECT_FLOAT_EQ(Cat(cat).GetRotationAngle(), 90.0f);
    // The angle is stored, but the clip's position row is still the unturned one; a turn about the
    // centre would have shifted it, as the curve below does.
    EXPECT_EQ(Cat(cat).GetClip("idle")->GetTransform().row(3), Math::float4(100.0f, 200.0f, 10.0f, 1.0f));

    // A straight move without duration jumps to its end.
    Ptr<GF::SetPosition> jump = GF::SetPosition::Create();
    jump->start = Math::float2(0.0f, 0.0f);
    jump->end = Math::float2(300.0f, 100.0f);
    Send(cat, jump);
    Step(0.05);
    // The message gives x and y alone, so the depth of 10 is kept. The entity's cell follows the
    // current clip, and "wave" stays where it was.
    EXPECT_EQ(Cat(cat).GetClip("idle")->GetTransform().row(3), Math::float4(300.0f, 100.0f, 10.0f, 1.0f));
    EXPECT_EQ(cat->GetMatrix44(Attr::Transform).row(3), Math::float4(300.0f, 100.0f, 10.0f, 1.0f));
    EXPECT_EQ(Cat(cat).GetClip("wave")->GetTransform().row(3), Math::float4(100.0f, 200.0f, 10.0f, 1.0f));

    // A curve without duration lands turned about the clip's centre (64 x 32).
    Ptr<GF::SetPosition> curve = GF::SetPosition::Create();
    curve->end = Math::float2(200.0f, 100.0f);
    curve->isCurve = true;
    Send(cat, curve);
    Step(0.05);
    const Math::matrix44& m = Cat(cat).GetClip("idle")->GetTransform();
    EXPECT_NEAR(m.row(0).y(), 1.0f, 1e-6f);
    // The centre lies at (200 + 32, 100 + 16) = (232, 116). Turned by the stored 90 degrees, the
    // half size (32, 16) becomes (-16, 32), and the origin is the centre minus that: (248, 84).
    EXPECT_NEAR(m.row(3).x(), 232.0f + 16.0f, 1e-3f);
    EXPECT_NEAR(m.row(3).y(), 116.0f - 32.0f, 1e-3f);
}

TEST_F(W2DCharacterVideoPropertyTest, ListsThatDisagreeKeepWhatTheyCan) {
    // Must exist before the entity is attached, since the lists are read and reported on then.
    TestSupport::ReportRecorder reports;
    Ptr<Game::Entity> cat = Attach("Item", "key", [](Game::Entity& e) {
        e.SetString(Attr::VideoNames, "idle;wave;idle;jump");
        e.SetString(Attr::VideoFiles, "cat_idle/a.ogv;cat_wave/b.ogv;other/c.ogv;../d.ogv;e/e.ogv");
        // With the empty entry dropped the times are 0, 2 and 1: "wave" gets 2, the second "idle"
        // would get 1, and "jump" in fourth place finds none.
        e.SetString(Attr::VideoTiming, "junk;;2;1");
        e.SetString(Attr::DefaultVideo, "idle");
    });
    // "junk" reads as 0; the empty entry is skipped, so "jump" has no time.
    EXPECT_EQ(Cat(cat).GetNumClips(), 2);
    // The first "idle" wins; the file of the repeated one is not used.
    EXPECT_EQ(Cat(cat).GetClip("idle")->modelName, Util::String("video:cat_idle/a.ogv"));
    EXPECT_NE(reports.Printed().find("'idle' twice"), std::string::npos);
    EXPECT_NE(reports.Printed().find("'jump' has no file or time"), std::string::npos);
    Send(cat, Play("wave", true));
    // 2 and not 0 shows that the times moved up by one place.
    EXPECT_FLOAT_EQ(Cat(cat).GetClipDuration(), 2.0f);
}

TEST_F(W2DCharacterVideoPropertyTest, AClipWhoseFileWouldLeaveTheVideoFolderShowsNothing) {
    TestSupport::ReportRecorder reports;
    Ptr<Game::Entity> cat = Character([](Game::Entity& e) {
        e.SetString(Attr::VideoFiles, "cat_idle/cat_idle.ogv;../../etc/passwd");
    });
    // The "wave" clip is still created and can be requested, but it is not put on the stage; the
    // report names the entity so that the bad cell can be found.
    EXPECT_EQ(StageSize(), 1);
    EXPECT_NE(reports.Printed().find("entity 'key'"), std::string::npos);
    Send(cat, Play("wave", true));
    EXPECT_FALSE(Cat(cat).GetClip("wave")->IsAttached());
}

using W2DCharacterVideoPropertyDeathTest = W2DCharacterVideoPropertyTest;

// The alias gives the fixture a name ending in DeathTest, which GoogleTest runs ahead of other
// suites. The message is sent in a child process, which must exit with code 3 and print text that
// matches the pattern.
TEST_F(W2DCharacterVideoPropertyDeathTest, AnUnknownClipIsFatalAndNamesTheEntity) {
    Ptr<Game::Entity> cat = Character();
    EXPECT_EXIT(Send(cat, Play("jump", true)), ::testing::ExitedWithCode(3),
                "unknown video name!.*entity 'key'.*'jump'");
}

} // namespace
