/*
 * Runs Master's work under the common companion start.
 */
#include "companions/master/Master.h"

int main(int argc, char** argv) {
    return companions::RunCompanion(argc, argv, &companions::RunMaster);
}
