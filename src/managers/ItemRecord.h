#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

#include <cstdint>

// One inventory item as the inventory managers hold it and hand copies of it
// to the panels. A plain value: copies are member by member, and destruction
// releases the nine strings, the last first.
class ItemRecord {
public:
    // Nil when a database read found nothing.
    Util::Guid guid;
    Util::String graphics;
    Util::String bigGraphics;
    Util::String glowGraphics;
    Util::String pictoGraphics;
    Util::String name;
    Util::String displayText;
    Util::String clickMask;
    Math::float4 position{0.0f, 0.0f, 0.0f, 0.0f};
    Math::float2 graphicsSize{0.0f, 0.0f};
    Math::float2 bigSize{0.0f, 0.0f};
    Math::float2 glowSize{0.0f, 0.0f};
    Math::float2 pictoSize{0.0f, 0.0f};
    // Set by no inventory operation; carried with the record.
    Math::float2 extraSize{0.0f, 0.0f};
    Math::float2 normalSize{0.0f, 0.0f};
    Math::float2 glowOffset{0.0f, 0.0f};
    // Non-zero when the record was read back from the saved inventory.
    int32_t restored = 0;
    Util::String kind{"Item"};
    int32_t counter = 0;
    // Set in every record the managers make.
    int32_t flag = 1;
    Util::String hintMessage;
};

static_assert(sizeof(Math::float4) + 7 * sizeof(Math::float2) == 18 * sizeof(float));
