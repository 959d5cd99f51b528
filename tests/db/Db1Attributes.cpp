/*
 * Defines the attributes shared by the Db1Test code, one per value type, each with a name, a
 * four-character code, read-write access and a default value. The default is the one argument that
 * carries the value type, so its C++ type matters as much as its value.
 */
#include "Db1Attributes.h"

#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

namespace Db1Test {

using Attr::AccessMode;

// A non-zero default lets a defaulted integer be told apart from a zeroed one.
const Attr::AttributeDefinition Db1Int("Db1Int", Util::FourCC("D1IN"), AccessMode::ReadWrite, 7);
const Attr::AttributeDefinition Db1Float("Db1Float", Util::FourCC("D1FL"), AccessMode::ReadWrite, 0.0f);
const Attr::AttributeDefinition Db1Bool("Db1Bool", Util::FourCC("D1BO"), AccessMode::ReadWrite, false);
const Attr::AttributeDefinition Db1Float4("Db1Float4", Util::FourCC("D1F4"), AccessMode::ReadWrite,
                                          Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
const Attr::AttributeDefinition Db1String("Db1String", Util::FourCC("D1ST"), AccessMode::ReadWrite, "");
const Attr::AttributeDefinition Db1Matrix("Db1Matrix", Util::FourCC("D1MX"), AccessMode::ReadWrite,
                                          Math::matrix44::identity());
const Attr::AttributeDefinition Db1Blob("Db1Blob", Util::FourCC("D1BL"), AccessMode::ReadWrite, Util::Blob());
const Attr::AttributeDefinition Db1Guid("Db1Guid", Util::FourCC("D1GU"), AccessMode::ReadWrite, Util::Guid());

} // namespace Db1Test
