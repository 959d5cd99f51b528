/*
 * Joins the two parts of a media type: "image" and "png" give "image/png".
 */
#include "io/MediaType.h"

namespace IO {

Util::String MediaType::AsString() const {
    if (!IsValid()) {
        return Util::String();
    }
    Util::String text = _type;
    text.Append("/");
    text.Append(_subType);
    return text;
}

} // namespace IO
