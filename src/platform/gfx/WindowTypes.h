/*
 * Defines the vocabulary that window systems and their callers share: opaque handles, message and
 * flag numbers, and the plain structs passed to window calls. Input travels as a Message, whose
 * lParam can carry two 16-bit values that MakeLParam packs and LowWordSigned and HighWordSigned
 * take apart. Some namespaces give different bits to the same modifier key, so a flag means
 * something only together with the field it belongs to.
 */
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/Types.h"

// Handles, messages and constants of the window calls, with the values of the
// Win32 messages the engine's window procedure switches on.
namespace Platform::Gfx {

// Declared but not defined here, so each handle is a distinct pointer type that the compiler won't
// mix up with another. WindowSystemBase casts its own Window pointers to WindowHandle.
struct WindowRecord;
struct AcceleratorRecord;
struct CursorRecord;
struct IconRecord;
struct MonitorRecord;

using WindowHandle = WindowRecord*;
using AcceleratorHandle = AcceleratorRecord*;
using CursorHandle = CursorRecord*;
using IconHandle = IconRecord*;
using MonitorHandle = MonitorRecord*;

using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

namespace Msg {
constexpr uint32_t Destroy = 0x0002;
constexpr uint32_t Size = 0x0005;
constexpr uint32_t SetFocus = 0x0007;
constexpr uint32_t KillFocus = 0x0008;
constexpr uint32_t Paint = 0x000F;
constexpr uint32_t Close = 0x0010;
constexpr uint32_t EraseBackground = 0x0014;
constexpr uint32_t SetCursor = 0x0020;
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;
constexpr uint32_t SysKeyDown = 0x0104;
constexpr uint32_t SysKeyUp = 0x0105;
constexpr uint32_t SysChar = 0x0106;
constexpr uint32_t Command = 0x0111;
constexpr uint32_t SysCommand = 0x0112;
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t LButtonDoubleClick = 0x0203;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr uint32_t RButtonDoubleClick = 0x0206;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t MButtonUp = 0x0208;
constexpr uint32_t MButtonDoubleClick = 0x0209;
constexpr uint32_t MouseWheel = 0x020A;
constexpr uint32_t MouseLeave = 0x02A3;
} // namespace Msg

namespace SizeKind {
// Carried in the wParam of a Size message.
constexpr uintptr_t Restored = 0;
constexpr uintptr_t Minimized = 1;
constexpr uintptr_t Maximized = 2;
} // namespace SizeKind

namespace HitTest {
constexpr uint16_t Nowhere = 0;
constexpr uint16_t Client = 1;
} // namespace HitTest

namespace Style {
constexpr uint32_t Popup = 0x80000000u;
constexpr uint32_t Visible = 0x10000000u;
// Two bits, 0x00800000 and 0x00400000, so a test for a caption must compare the masked value with
// the whole constant; a nonzero result may mean a border alone.
constexpr uint32_t Caption = 0x00C00000u;
constexpr uint32_t SysMenu = 0x00080000u;
constexpr uint32_t MinimizeBox = 0x00020000u;
// Belongs to the extended style word, not the ordinary one.
constexpr uint32_t ExTopmost = 0x00000008u;
} // namespace Style

namespace ClassStyle {
constexpr uint32_t DoubleClicks = 0x8;
} // namespace ClassStyle

namespace WindowLong {
constexpr int Style = -16;
constexpr int ExStyle = -20;
} // namespace WindowLong

namespace ShowCommand {
constexpr uint32_t Hide = 0;
constexpr uint32_t ShowNormal = 1;
constexpr uint32_t ShowMinimized = 2;
constexpr uint32_t ShowMaximized = 3;
constexpr uint32_t Show = 5;
constexpr uint32_t Minimize = 6;
constexpr uint32_t Restore = 9;
} // namespace ShowCommand

namespace InsertAfter {
inline WindowHandle Top() { return nullptr; }
// -1 and -2 are markers, not windows: compare against them before treating a handle as a pointer.
// These are functions because reinterpret_cast is not allowed in a constant expression.
inline WindowHandle TopMost() { return reinterpret_cast<WindowHandle>(static_cast<intptr_t>(-1)); }
inline WindowHandle NoTopMost() { return reinterpret_cast<WindowHandle>(static_cast<intptr_t>(-2)); }
} // namespace InsertAfter

namespace SetPosFlags {
constexpr uint32_t NoSize = 0x1;
constexpr uint32_t NoMove = 0x2;
constexpr uint32_t FrameChanged = 0x20;
} // namespace SetPosFlags

namespace Metric {
constexpr int CxScreen = 0;
constexpr int CyScreen = 1;
constexpr int CyCaption = 4;
constexpr int CxFixedFrame = 7;
constexpr int CyFixedFrame = 8;
} // namespace Metric

namespace SystemCursor {
constexpr uint32_t Arrow = 32512;
constexpr uint32_t Hand = 32649;
} // namespace SystemCursor

namespace AccelFlags {
constexpr uint8_t VirtKey = 0x01;
constexpr uint8_t NoInvert = 0x02;
// The same keys have other bits elsewhere: Control is 0x08 here but 0x2 in KeyState, and the 0x10
// that means Alt here is MButton in MouseKeys. Translate bit by bit rather than masking one set
// with another.
constexpr uint8_t Shift = 0x04;
constexpr uint8_t Control = 0x08;
constexpr uint8_t Alt = 0x10;
} // namespace AccelFlags

// Modifier keys held when a message was made: what the key-state query of
// Win32 answers while the message is handled.
namespace KeyState {
constexpr uint32_t Shift = 0x1;
constexpr uint32_t Control = 0x2;
constexpr uint32_t Alt = 0x4;
} // namespace KeyState

namespace MouseKeys {
constexpr uintptr_t LButton = 0x1;
constexpr uintptr_t RButton = 0x2;
constexpr uintptr_t Shift = 0x4;
constexpr uintptr_t Control = 0x8;
constexpr uintptr_t MButton = 0x10;
} // namespace MouseKeys

namespace VirtualKey {
constexpr uint16_t Back = 0x08;
constexpr uint16_t Tab = 0x09;
constexpr uint16_t Return = 0x0D;
constexpr uint16_t Shift = 0x10;
constexpr uint16_t Control = 0x11;
constexpr uint16_t Menu = 0x12;
constexpr uint16_t Escape = 0x1B;
constexpr uint16_t Space = 0x20;
constexpr uint16_t F10 = 0x79;
} // namespace VirtualKey

constexpr int32_t kWheelDelta = 120;

struct Message {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t keyState = 0;
};

struct WindowClass {
    uint32_t style = 0;
    WindowProc procedure = nullptr;
    int32_t windowExtraBytes = 0;
    IconHandle icon = nullptr;
    IconHandle smallIcon = nullptr;
    CursorHandle cursor = nullptr;
    std::string className;
};

struct Accelerator {
    uint8_t flags = 0;
    // A virtual key code when flags has VirtKey, otherwise a character code.
    uint16_t key = 0;
    uint16_t command = 0;
};

struct WindowPlacement {
    uint32_t flags = 0;
    uint32_t showCommand = ShowCommand::ShowNormal;
    Rect normalPosition;
};

struct MonitorInfo {
    Rect monitor;
    Rect work;
    uint32_t flags = 0;  // 1: the primary monitor
};

// Keeps the low 16 bits of each value: (-5, 10) gives 0x000AFFFB. Masking low stops its sign bits
// from overwriting high, and the uint32_t cast keeps a 64-bit result from being sign-extended.
inline intptr_t MakeLParam(int32_t low, int32_t high) {
    return static_cast<intptr_t>(static_cast<uint32_t>((static_cast<uint32_t>(high) & 0xFFFF) << 16 | (static_cast<uint32_t>(low) & 0xFFFF)));
}
// Reads the word as signed, so 0xFFFB comes back as -5, which coordinates left of or above the
// client area need. The range is -32768 to 32767: a packed 40000 reads as -25536.
inline int16_t LowWordSigned(intptr_t value) { return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFF); }
inline int16_t HighWordSigned(intptr_t value) { return static_cast<int16_t>((static_cast<uint32_t>(value) >> 16) & 0xFFFF); }

} // namespace Platform::Gfx
