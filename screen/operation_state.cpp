/*
 * Keeps the depth of running long operations and forwards input dropping.
 */
#include "screen/operation_state.h"

#include "platform/platform.h"

int BusyDepth = 0;

bool OperationRunning() { return BusyDepth > 0; }

void ResetBusyDepthForTests() { BusyDepth = 0; }

void DropInput() { platform::DropKeysAndClicks(); }
