#pragma once

#include "game/EntityLoaderBase.h"

// Creates one entity per instance row of the loaded level whose layers are
// active, category by category and row by row, through the factory manager,
// and attaches each to the entity manager. Rows of "Tree" and
// "_Environment" never become entities.
class EntityLoader : public EntityLoaderBase {
    CORVANE_DECLARE_CLASS(EntityLoader);

public:
    EntityLoader();

    // Always true.
    bool Load(const Util::Array<Util::String>& activeLayers) override;

protected:
    ~EntityLoader() override;
};

CORVANE_REGISTER_CLASS(EntityLoader);
