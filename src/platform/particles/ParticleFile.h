#pragma once

#include "platform/particles/EmitterDefinition.h"

#include <memory>
#include <vector>

namespace Platform {

// An opened block of emitter data: the parsed definitions, which the emitters
// loaded from it share, so closing the file leaves them running.
class ParticleFile {
public:
    explicit ParticleFile(std::vector<std::shared_ptr<const EmitterDefinition>> emitters)
        : _emitters(std::move(emitters)) {}

    const std::vector<std::shared_ptr<const EmitterDefinition>>& Emitters() const { return _emitters; }

private:
    std::vector<std::shared_ptr<const EmitterDefinition>> _emitters;
};

} // namespace Platform
