#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// The item "itemguid" was found: the inventory manager announces it to its
// own dispatcher. Built on the entity-argument base (for its forwarder) but
// registered under the plain condition; it reads no "entity".
class ItemFound : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::ItemFound);
    CORVANE_DECLARE_MSGID;

public:
    ItemFound();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void SetupForwarder() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~ItemFound() override;

    void AttachForwarder() override;

private:
    Util::Guid _itemGuid;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::ItemFound);
