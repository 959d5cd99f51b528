/*
 * Builds the attribute definitions the tests share, each from a name, a FourCC, an access mode
 * and, except for the void one, a default value. The header has to come first: its extern
 * declarations give these const objects external linkage, which they would otherwise lack.
 */
#include "TestAttributes.h"

#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

namespace AttrTest {

using Attr::AccessMode;
using Attr::AttributeDefinition;

// Use these from running tests, not from another file's static initializers, since initialization
// order across files is not fixed.
const AttributeDefinition IntAttr("TestInt", Util::FourCC("TINT"), AccessMode::ReadWrite, 0);
const AttributeDefinition FloatAttr("TestFloat", Util::FourCC("TFLT"), AccessMode::ReadWrite, 0.0f);
const AttributeDefinition BoolAttr("TestBool", Util::FourCC("TBOO"), AccessMode::ReadWrite, false);
const AttributeDefinition Float4Attr("TestFloat4", Util::FourCC("TFL4"), AccessMode::ReadWrite,
                                     Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
const AttributeDefinition StringAttr("TestString", Util::FourCC("TSTR"), AccessMode::ReadWrite, "");
const AttributeDefinition Matrix44Attr("TestMatrix44", Util::FourCC("TM44"), AccessMode::ReadWrite,
                                       Math::matrix44::identity());
const AttributeDefinition BlobAttr("TestBlob", Util::FourCC("TBLB"), AccessMode::ReadWrite, Util::Blob());
const AttributeDefinition GuidAttr("TestGuid", Util::FourCC("TGUI"), AccessMode::ReadWrite, Util::Guid());
// Leaving out the default is what makes this definition void.
const AttributeDefinition VoidAttr("TestVoid", Util::FourCC("TVOI"), AccessMode::ReadWrite);

// A nonzero default can be told apart from a plain zero value.
const AttributeDefinition SevenAttr("TestSeven", Util::FourCC("TSEV"), AccessMode::ReadWrite, 7);
const AttributeDefinition LabelAttr("TestLabel", Util::FourCC("TLAB"), AccessMode::ReadOnly, "dflt");
// Repeats the code "TINT" under another name, so keep it in step with IntAttr.
const AttributeDefinition IntTwinAttr("TestIntTwin", Util::FourCC("TINT"), AccessMode::ReadWrite, 0);

} // namespace AttrTest
