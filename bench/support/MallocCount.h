#pragma once

namespace Bench {

// The malloc calls this benchmark binary has made so far. Every heap of the
// engine ends in malloc, so this counts them all; under a sanitizer, which owns
// malloc itself, it stays 0.
long MallocCalls();

} // namespace Bench
