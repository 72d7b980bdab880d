/*
 * Runs Outside's work under the common companion start.
 */
#include "companions/outside/Outside.h"

int main(int argc, char** argv) {
    return companions::RunCompanion(argc, argv, &companions::RunOutside);
}
