#pragma once

#include "foundation/messaging/Dispatcher.h"
#include "foundation/util/Guid.h"

namespace Game {
class Entity;
}
namespace Messaging {
class Port;
}

namespace W2DGameFeature {

// The tie of an item, a hidden object or a hot spot to the entity its Link
// names (a drawer, a door, a lid): once that entity exists the property
// listens on its dispatcher too, and shows itself only while the linked
// entity is away from its start position.
class EntityLink {
public:
    // Takes the Link attribute of the entity when it has one.
    void Read(const Game::Entity& entity);
    // Attaches the port to the linked entity's dispatcher once it exists; true
    // at the attachment, with `away` telling whether it is off its start.
    bool TryAttach(Messaging::Port* port, bool& away);
    // Leaves the linked entity's dispatcher, which would otherwise keep
    // handing messages to a property whose entity has gone.
    void Detach(Messaging::Port* port);
    // True when the Guid is the link's and the linked entity exists; `away`
    // as in TryAttach.
    bool IsLinked(const Util::Guid& guid, bool& away) const;

    bool HasLink() const { return _hasLink; }
    bool IsAttached() const { return _attached; }
    const Util::Guid& GetGuid() const { return _guid; }

private:
    bool _hasLink = false;
    Util::Guid _guid;
    bool _attached = false;
    Ptr<Messaging::Dispatcher> _dispatcher;
};

} // namespace W2DGameFeature
