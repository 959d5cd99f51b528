#pragma once

#include "attr/AttributeDefinition.h"

// Static definitions for the attribute tests: one per value type with the
// zero default, two with defaults of their own, and a void one.
namespace AttrTest {

extern const Attr::AttributeDefinition IntAttr;
extern const Attr::AttributeDefinition FloatAttr;
extern const Attr::AttributeDefinition BoolAttr;
extern const Attr::AttributeDefinition Float4Attr;
extern const Attr::AttributeDefinition StringAttr;
extern const Attr::AttributeDefinition Matrix44Attr;
extern const Attr::AttributeDefinition BlobAttr;
extern const Attr::AttributeDefinition GuidAttr;
extern const Attr::AttributeDefinition VoidAttr;

extern const Attr::AttributeDefinition SevenAttr;      // int, default 7
extern const Attr::AttributeDefinition LabelAttr;      // string, default "dflt", read-only
extern const Attr::AttributeDefinition IntTwinAttr;    // the FourCC of IntAttr

} // namespace AttrTest
