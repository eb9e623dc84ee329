// What the window service asks of the single-instance guard.
#pragma once
#include "platform/types.h"

namespace platform::core {

// Answers the requests of later starts of the program that have arrived. Window thread only.
void PollInstanceChannel();
// In a later start: asks the running program to make a window call on its window `remoteId`;
// false when it could not be asked.
bool ForwardWindowCall(DWORD remoteId, const char* op, int argument, int* result);
// Closes the marker and the channel and forgets the name, the shared value and the per-user place, as
// at process start. Tests only.
void ResetInstanceForTests();

}  // namespace platform::core
