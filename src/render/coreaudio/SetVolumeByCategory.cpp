/*
 * Registers the volume message; one left untouched means music (code 0) at volume 0.0, not muted.
 */
#include "render/coreaudio/SetVolumeByCategory.h"

namespace Audio {

CORVANE_IMPLEMENT_CLASS(Audio::SetVolumeByCategory, "svbc", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Audio::SetVolumeByCategory);

SetVolumeByCategory::SetVolumeByCategory() = default;

SetVolumeByCategory::~SetVolumeByCategory() = default;

} // namespace Audio
