/*
 * Hands the command line to RunProgram, whose result becomes the process's exit code.
 */
#include "app/Program.h"

int main(int argc, char** argv) {
    return pellux::app::RunProgram(argc, argv);
}
