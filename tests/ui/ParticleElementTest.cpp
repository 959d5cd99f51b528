/*
 * Follows a particle element from its layout node to the renderer and, for effects that play once,
 * to its removal. A one-shot element registers its finished message with the graphics side in the
 * first Update after a Render; once that message is signalled, the next Update completes the
 * element and the window's Update takes it out of its canvas. A looping element never registers
 * and stays. The id, which the message shares, is taken at creation and kept for life.
 */
#include "ui/ParticleElement.h"

#include <gtest/gtest.h>

#include "UITestScope.h"
#include "ui/ParticleFinished.h"
#include "ui/UIAnimator.h"

namespace {

using Math::float2;

using ParticleElementTest = UITest::WindowTest;

// What the draw list does when a registered effect ends.
void SignalEnd(CoreUI::ParticleFinished& message) {
    message.SetHandled(false);
    message.SetFinished(true);
    // Handled goes up last, so whoever sees it set finds finished set as well.
    message.SetHandled(true);
}

Ptr<ParticleElement> FromNode(const std::string& node) {
    Ptr<ParticleElement> element = ParticleElement::Create();
    // Parsed but not attached, which is enough for tests that only look at the values read.
    element->ParseAttributes(UITest::ReaderOn(node));
    return element;
}

TEST_F(ParticleElementTest, EffectNameAndLoopComeFromTheNode) {
    struct Case {
        const char* node;
        const char* effect;
        bool loop;
    };
    // The effect name is the attribute written twice with a slash between, so "glow" becomes
    // "glow/glow". SetEffect builds the same form.
    const Case cases[] = {
        {"<Particle id=\"p\" ptc=\"glow\"/>", "glow/glow", true},  // no "loop": loops
        {"<Particle id=\"p\" ptc=\"sparkle\" loop=\"false\"/>", "sparkle/sparkle", false},
        {"<Particle id=\"p\" ptc=\"trail\" loop=\"true\"/>", "trail/trail", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Ptr<ParticleElement> element = FromNode(c.node);
        EXPECT_EQ(element->GetEffectName(), Util::String(c.effect));
        EXPECT_EQ(element->GetLoop(), c.loop);
        // None of the nodes asks for this; a particle element ignores input from the start.
        EXPECT_TRUE(element->IgnoresInput());
    }
}

TEST_F(ParticleElementTest, RecordCarriesTheEffectAtTheTopLeftCorner) {
    Ptr<ParticleElement> element = UITest::Attach<ParticleElement>(_root, float2(512.0f, 384.0f), float2(64.0f, 32.0f));
    element->SetEffect("glow");
    _window->Render();
    const auto& known = _scope.renderer->GetKnown();
    ASSERT_TRUE(known.Contains(static_cast<int32_t>(element->GetElementId())));
    const UIElementRenderData& record = known[static_cast<int32_t>(element->GetElementId())];
    EXPECT_EQ(record.kind, 3);
    EXPECT_EQ(record.particleName, Util::String("glow/glow"));
    EXPECT_TRUE(record.loop);
    // The record holds the corner in 0..1 screen units, not in clip space as for a plain element:
    // 512 - 64 / 2 = 480 across and 384 - 32 / 2 = 368 down.
    EXPECT_NEAR(record.points[0].x(), 480.0f / 1024.0f, 1e-6f);
    EXPECT_NEAR(record.points[0].y(), 368.0f / 768.0f, 1e-6f);
    EXPECT_TRUE(element->IsStarted());
}

TEST_F(ParticleElementTest, OneShotCompletesAfterItsEndAndLeavesItsCanvas) {
    Ptr<ParticleElement> element = UITest::Attach<ParticleElement>(_root, float2(100.0f, 100.0f), float2(8.0f, 8.0f));
    element->SetEffect("sparkle");
    element->SetLoop(false);
    const uint32_t id = element->GetElementId();

    // Never rendered: nothing registered, however many frames pass.
    element->Update();
    element->Update();
    EXPECT_TRUE(_scope.graphics.All<CoreUI::ParticleFinished>().empty());

    _window->Render();
    element->Update();  // registers its message once
    // A second Update after the Render must not register the message again, hence the exact count
    // of one below.
    element->Update();
    const auto registered = _scope.graphics.All<CoreUI::ParticleFinished>();
    ASSERT_EQ(registered.size(), 1u);
    // What was registered is the element's own message object. That is how the element learns of
    // the end, without an answer being sent to it.
    EXPECT_EQ(registered[0], element->GetFinishedMessage().Get());
    EXPECT_EQ(registered[0]->GetElementId(), static_cast<int32_t>(id));
    EXPECT_FALSE(element->IsCompleted());

    SignalEnd(*element->GetFinishedMessage());
    // The signal changes nothing by itself; the element notices it in its next Update.
    element->Update();
    EXPECT_TRUE(element->IsCompleted());
    // Marked dirty on purpose: without this a missing update could simply mean that nothing had
    // changed, instead of showing that a completed element no longer renders.
    element->SetRenderDirty();
    _scope.renderer->Flush();
    // Emptied here so that the log read at the end holds what the removal sends and nothing from
    // before.
    _scope.graphics.Clear();
    element->Render();  // renders no more
    EXPECT_FALSE(_scope.renderer->GetUpdates().Contains(static_cast<int32_t>(id)));

    _window->Update();  // the canvas lets it go
    EXPECT_FALSE(_root->HasChild(element.Cast<Element>()));
    EXPECT_EQ(_scope.graphics.Log({"flie"}), std::vector<std::string>{"flie " + std::to_string(id)});
}

TEST_F(ParticleElementTest, LoopingEffectNeverRegistersAndStaysInItsCanvas) {
    Ptr<ParticleElement> element = UITest::Attach<ParticleElement>(_root, float2(100.0f, 100.0f), float2(8.0f, 8.0f));
    element->SetEffect("glow");
    for (int frame = 0; frame < 3; ++frame) {
        _window->Update();
        _window->Render();
    }
    EXPECT_TRUE(_scope.graphics.All<CoreUI::ParticleFinished>().empty());
    // Signalled by hand although it was never registered, to show that a looping element takes no
    // notice even of a finished message.
    SignalEnd(*element->GetFinishedMessage());
    _window->Update();
    EXPECT_FALSE(element->IsCompleted());
    EXPECT_TRUE(_root->HasChild(element.Cast<Element>()));
}

// Regression: closing gave the id back while the element kept it, so a
// reopened particle element shared its id with the next element made.
TEST_F(ParticleElementTest, KeepsItsIdForLifeAndNeverGivesItBack) {
    Ptr<ParticleElement> element = ParticleElement::Create();
    const uint32_t id = element->GetElementId();
    _root->AttachChild(element.Cast<Element>());
    EXPECT_EQ(element->GetElementId(), id);
    _root->RemoveChild(element.Cast<Element>());
    // Ids are reused last in, first out, so if the removal had returned the particle element's id,
    // this new element would receive it.
    Ptr<Element> other = UITest::Attach(_root, float2(0.0f, 0.0f), float2(1.0f, 1.0f));
    EXPECT_NE(other->GetElementId(), id);
    _root->AttachChild(element.Cast<Element>());
    // Opening it a second time draws no new id either.
    EXPECT_EQ(element->GetElementId(), id);
    EXPECT_EQ(element->GetFinishedMessage()->GetElementId(), static_cast<int32_t>(id));
}

TEST_F(ParticleElementTest, AnimatorMovesTheEmitter) {
    Ptr<ParticleElement> element = UITest::Attach<ParticleElement>(_root, float2(100.0f, 100.0f), float2(10.0f, 10.0f));
    element->SetEffect("trail");
    // Makes the element known to the renderer first, so that the Render after the move arrives as
    // an update.
    _window->Render();
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartMove(100.0f, 100.0f, 300.0f, 100.0f, 1.0f);
    element->SetAnimator(animator);
    _scope.input.frameTime = 0.5;
    element->Update();
    element->Render();
    const UIElementRenderData& record = _scope.renderer->GetUpdates()[static_cast<int32_t>(element->GetElementId())];
    // Halfway from 100 to 300 is 200, and the left edge lies 5 pixels before that. The record is
    // in 0..1 units, so it is scaled back to pixels, with one pixel of tolerance.
    EXPECT_NEAR(record.points[0].x() * 1024.0f, 195.0f, 1.0f);  // half way, minus half the width
}

} // namespace
