#pragma once

// What the shared library shows to the program; everything else stays inside it.
#define GRIDLOOM_EXPORT __attribute__((visibility("default")))
