#pragma once

#include <vector>

#include "platform/gfx/WindowTypes.h"

namespace Platform::Gfx {

// A table of key combinations that become command messages. An entry with a
// virtual key matches a key-down or system key-down of that key whose held
// modifiers are exactly the entry's Alt, Control and Shift flags.
class AcceleratorTable {
public:
    explicit AcceleratorTable(std::vector<Accelerator> entries) : _entries(std::move(entries)) {}

    // The matching entry, or null.
    const Accelerator* Match(const Message& message) const;

private:
    std::vector<Accelerator> _entries;
};

} // namespace Platform::Gfx
