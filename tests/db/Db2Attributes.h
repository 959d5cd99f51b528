#pragma once

#include "attr/AttributeDefinition.h"

// Attributes of the table, commit, dataset, reader and writer tests: one per
// value type and a few table columns. The "Dx" prefix keeps them apart from
// other definitions linked into the same test binary.
namespace Db2Test {

extern const Attr::AttributeDefinition DxId;       // int, the usual key
extern const Attr::AttributeDefinition DxName;     // string
extern const Attr::AttributeDefinition DxLevel;    // string
extern const Attr::AttributeDefinition DxCount;    // int, default 7
extern const Attr::AttributeDefinition DxFloat;
extern const Attr::AttributeDefinition DxBool;
extern const Attr::AttributeDefinition DxFloat4;
extern const Attr::AttributeDefinition DxMatrix;
extern const Attr::AttributeDefinition DxBlob;
extern const Attr::AttributeDefinition DxGuid;
extern const Attr::AttributeDefinition DxVoid;
extern const Attr::AttributeDefinition DxExtra;    // string, a column writers leave out
// A name that tries to end the statement it is put in.
extern const Attr::AttributeDefinition DxHostile;

} // namespace Db2Test
