// Whether Sleep shows what was drawn before it sleeps, for the thread that calls it.
#pragma once

namespace platform::core {

// Set on a thread that sleeps but must never draw (the music's timer thread); Sleep then only
// sleeps. Only the window thread presents.
extern thread_local bool NoPresentOnSleep;

}  // namespace platform::core
