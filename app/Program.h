#pragma once
// The program: parses the command line and runs the game loop (windowed or headless).
namespace pellux::app {
int RunProgram(int argc, char** argv);
}
