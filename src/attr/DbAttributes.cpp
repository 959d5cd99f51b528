/*
 * Defines the attribute objects of the database layer, each built from a name, a four-character
 * code, an access mode and a default whose type fixes the attribute's value type.
 */
#include "attr/DbAttributes.h"

#include "foundation/util/Blob.h"

namespace Attr {

const AttributeDefinition Version("Version", Util::FourCC("VERS"), AccessMode::ReadWrite, "");

const AttributeDefinition AttrName("AttrName", Util::FourCC("ATNA"), AccessMode::ReadWrite, "");
const AttributeDefinition AttrType("AttrType", Util::FourCC("ATTY"), AccessMode::ReadWrite, "");
const AttributeDefinition AttrReadWrite("AttrReadWrite", Util::FourCC("ATRW"), AccessMode::ReadWrite, false);
const AttributeDefinition AttrDynamic("AttrDynamic", Util::FourCC("ATDY"), AccessMode::ReadWrite, false);

const AttributeDefinition name("name", Util::FourCC("name"), AccessMode::ReadOnly, "");
const AttributeDefinition type("type", Util::FourCC("type"), AccessMode::ReadOnly, "");
// Names shorter than four characters are padded with underscores in the code: cid gives "cid_" and
// pk gives "pk__".
const AttributeDefinition cid("cid", Util::FourCC("cid_"), AccessMode::ReadOnly, 0);
// The default is the number 0, where pk and unique use false, so the value is a number and not a
// bool.
const AttributeDefinition notnull("notnull", Util::FourCC("ntnl"), AccessMode::ReadOnly, 0);
const AttributeDefinition dflt_value("dflt_value", Util::FourCC("dflv"), AccessMode::ReadOnly, Util::Blob());
const AttributeDefinition pk("pk", Util::FourCC("pk__"), AccessMode::ReadOnly, false);
const AttributeDefinition seq("seq", Util::FourCC("seq_"), AccessMode::ReadOnly, 0);
const AttributeDefinition unique("unique", Util::FourCC("uniq"), AccessMode::ReadOnly, false);
const AttributeDefinition seqno("seqno", Util::FourCC("sqno"), AccessMode::ReadOnly, 0);

} // namespace Attr
