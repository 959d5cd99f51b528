#include "minigames/MiniGame.h"

CORVANE_IMPLEMENT_CLASS(MiniGame, "WMGM", Core::RefCounted);

MiniGame::MiniGame() = default;

MiniGame::~MiniGame() = default;
