#pragma once
// Not a QObject: no Q_OBJECT here.
#define QUIET_Q_OBJECT_FREE 1
int quiet();
