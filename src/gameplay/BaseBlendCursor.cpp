/*
 * Drives the tint from a clock that adds up frame times and starts over after one period.
 */
#include "gameplay/BaseBlendCursor.h"

#include "ui/UISeams.h"

#include <cmath>

CORVANE_IMPLEMENT_CLASS(BaseBlendCursor, "BBLC", Cursor);

namespace {

constexpr float kBaseBlendCursorPeriodSec = 1.2f;
constexpr float kBaseBlendCursorPi = 3.14159265f;

} // namespace

BaseBlendCursor::BaseBlendCursor() = default;

BaseBlendCursor::~BaseBlendCursor() = default;

void BaseBlendCursor::Update() {
    _animationTime += static_cast<float>(UI::FrameTime());
    if (!GetChildren().IsEmpty()) {
        const Ptr<Element> transfer = GetChildren()[0]->FindChild("transfer");
        if (transfer.IsValid()) {
            // Half a sine wave: at 0.6 s p is 1 and the tint is (0.8, 0.7, 1).
            const float p = std::sin(kBaseBlendCursorPi * _animationTime / kBaseBlendCursorPeriodSec);
            transfer->SetColor(Math::float4(1.0f - 0.2f * p, 1.0f - 0.3f * p, 1.0f, 1.0f));
        }
    }
    // The sine is about 0 at both ends of the period, so starting over shows no jump.
    if (_animationTime >= kBaseBlendCursorPeriodSec) {
        _animationTime = 0.0f;
    }
}
