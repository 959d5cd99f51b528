#include <cstdio>

// The game's entry point. The engine base is being built bottom-up; until the
// application layer exists the program only reports what it is.
int main(int argc, char** argv) {
    std::printf("Corvane 1.00: engine base only, the game itself is not built yet.\n");
    return 0;
}
