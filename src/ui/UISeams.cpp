#include "ui/UISeams.h"

namespace UI {

GameSeams& Seams() {
    thread_local GameSeams seams;
    return seams;
}

} // namespace UI
