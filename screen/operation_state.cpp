#include "screen/operation_state.h"

int BusyDepth = 0;

bool OperationRunning() { return BusyDepth > 0; }
