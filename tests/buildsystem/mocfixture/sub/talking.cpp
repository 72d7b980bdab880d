#include "talking.h"
