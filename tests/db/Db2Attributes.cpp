/*
 * Gives storage to the attributes that Db2Attributes.h declares, with a name, a FourCC and an
 * access mode for each. The type of the last argument selects the constructor, and so the value
 * type, which is why float defaults are written 0.0f. The header must stay included: a const
 * object at namespace scope is local to its source file unless an extern declaration comes first.
 */
#include "db/Db2Attributes.h"

#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

namespace Db2Test {

using Attr::AccessMode;
using Attr::AttributeDefinition;

const AttributeDefinition DxId("DxId", Util::FourCC("DXID"), AccessMode::ReadWrite, 0);
const AttributeDefinition DxName("DxName", Util::FourCC("DXNM"), AccessMode::ReadWrite, "");
const AttributeDefinition DxLevel("DxLevel", Util::FourCC("DXLV"), AccessMode::ReadWrite, "");
const AttributeDefinition DxCount("DxCount", Util::FourCC("DXCT"), AccessMode::ReadWrite, 7);
const AttributeDefinition DxFloat("DxFloat", Util::FourCC("DXFL"), AccessMode::ReadWrite, 0.0f);
const AttributeDefinition DxBool("DxBool", Util::FourCC("DXBO"), AccessMode::ReadWrite, false);
const AttributeDefinition DxFloat4("DxFloat4", Util::FourCC("DXF4"), AccessMode::ReadWrite,
                                   Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
const AttributeDefinition DxMatrix("DxMatrix", Util::FourCC("DXMX"), AccessMode::ReadWrite,
                                   Math::matrix44::identity());
const AttributeDefinition DxBlob("DxBlob", Util::FourCC("DXBL"), AccessMode::ReadWrite, Util::Blob());
const AttributeDefinition DxGuid("DxGuid", Util::FourCC("DXGU"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition DxVoid("DxVoid", Util::FourCC("DXVO"), AccessMode::ReadWrite);
const AttributeDefinition DxExtra("DxExtra", Util::FourCC("DXEX"), AccessMode::ReadWrite, "keep");
// Pasted unescaped between double quotes, as in CREATE TABLE T ("..."), its quote would close the
// identifier after Dx and DROP TABLE would become a statement.
const AttributeDefinition DxHostile("Dx\"); DROP TABLE Victim; --", Util::FourCC("DXHO"), AccessMode::ReadWrite,
                                    "");

} // namespace Db2Test
