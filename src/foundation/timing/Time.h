#pragma once

namespace Timing {

// Time in seconds, and whole milliseconds where an integer is wanted.
using Time = double;
using Tick = int;

// Sleeps for the seconds, truncated to whole milliseconds.
void Sleep(Time seconds);

} // namespace Timing
