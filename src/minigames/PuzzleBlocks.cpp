/*
 * Registers the class and adds no behaviour to its base.
 */
#include "minigames/PuzzleBlocks.h"

CORVANE_IMPLEMENT_CLASS(PuzzleBlocks, "PBMG", PuzzleBlocksBase);

PuzzleBlocks::PuzzleBlocks() = default;

PuzzleBlocks::~PuzzleBlocks() = default;
