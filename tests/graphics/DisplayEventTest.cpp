/*
 * Checks the plain value that carries a window event to the handlers: what its constructors fill
 * in, what they leave at its default, and that copies held in an array keep the fields set on the
 * original.
 */
#include "graphics/DisplayEvent.h"

#include "foundation/util/Array.h"

#include <gtest/gtest.h>

namespace {

using CoreGraphics::DisplayEvent;

// The defaults for key and button are not 0, since 0 is a real code for both: 137 stands for no
// key and 4 for no button.
void ExpectDefaultsBesidesCode(const DisplayEvent& event) {
    EXPECT_EQ(event.GetPixelPosition(), Math::float2(0.0f, 0.0f));
    EXPECT_EQ(event.GetNormalizedPosition(), Math::float2(0.0f, 0.0f));
    EXPECT_EQ(event.GetKeyCode(), 137u);
    EXPECT_EQ(event.GetCharacter(), 0);
    EXPECT_EQ(event.GetMouseButton(), 4u);
    EXPECT_TRUE(event.IsCursorInsideClient());
}

TEST(DisplayEventTest, DefaultsWithAndWithoutCode) {
    const DisplayEvent empty;
    EXPECT_EQ(empty.GetCode(), DisplayEvent::InvalidCode);
    ExpectDefaultsBesidesCode(empty);
    const DisplayEvent closing(DisplayEvent::CloseRequested);
    EXPECT_EQ(closing.GetCode(), 3u);
    ExpectDefaultsBesidesCode(closing);
}

TEST(DisplayEventTest, KeyAndCharacterConstructorsSetOnlyTheirField) {
    const DisplayEvent key(DisplayEvent::KeyDown, 27u);
    EXPECT_EQ(key.GetKeyCode(), 27u);
    EXPECT_EQ(key.GetCharacter(), 0);
    // The cast picks the constructor for characters; the unsigned 27u above picks the one for key
    // codes.
    const DisplayEvent character(DisplayEvent::Character, static_cast<unsigned char>(0xe9));
    EXPECT_EQ(character.GetCharacter(), 0xe9);
    EXPECT_EQ(character.GetKeyCode(), 137u);
}

TEST(DisplayEventTest, QueuedCopiesKeepEveryField) {
    DisplayEvent click(DisplayEvent::MouseButtonDown);
    click.SetPixelPosition(Math::float2(512.0f, 384.0f));
    click.SetNormalizedPosition(Math::float2(0.5f, 0.5f));
    click.SetMouseButton(1);
    click.SetCursorInsideClient(false);
    Util::Array<DisplayEvent> queue;
    // Forty appends make it likely that the array grows and moves its elements, so the last entry
    // is compared and not the original.
    for (int i = 0; i < 40; ++i) {
        queue.Append(click);
    }
    const DisplayEvent& last = queue[queue.Size() - 1];
    EXPECT_EQ(last.GetCode(), DisplayEvent::MouseButtonDown);
    EXPECT_EQ(last.GetPixelPosition(), Math::float2(512.0f, 384.0f));
    EXPECT_EQ(last.GetNormalizedPosition(), Math::float2(0.5f, 0.5f));
    EXPECT_EQ(last.GetMouseButton(), 1u);
    EXPECT_FALSE(last.IsCursorInsideClient());
}

} // namespace
