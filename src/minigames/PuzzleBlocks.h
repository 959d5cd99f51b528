#pragma once

#include "minigames/PuzzleBlocksBase.h"

// The sliding-blocks puzzle as the game's rows name it; all its behaviour is
// the base's.
class PuzzleBlocks : public PuzzleBlocksBase {
    CORVANE_DECLARE_CLASS(PuzzleBlocks);

public:
    PuzzleBlocks();

protected:
    ~PuzzleBlocks() override;
};

CORVANE_REGISTER_CLASS(PuzzleBlocks);
