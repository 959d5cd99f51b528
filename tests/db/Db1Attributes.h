#pragma once

#include "attr/AttributeDefinition.h"

// Attributes of the command and database tests: one per value type. The
// "Db1" prefix keeps them apart from other definitions in the test binary.
namespace Db1Test {

extern const Attr::AttributeDefinition Db1Int;      // default 7
extern const Attr::AttributeDefinition Db1Float;
extern const Attr::AttributeDefinition Db1Bool;
extern const Attr::AttributeDefinition Db1Float4;
extern const Attr::AttributeDefinition Db1String;
extern const Attr::AttributeDefinition Db1Matrix;
extern const Attr::AttributeDefinition Db1Blob;
extern const Attr::AttributeDefinition Db1Guid;

} // namespace Db1Test
