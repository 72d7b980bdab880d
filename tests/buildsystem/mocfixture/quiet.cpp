/*
 * A plain function returning 0, with no meta-object macro in it.
 */
#include "quiet.h"
int quiet() {
    return 0;
}
