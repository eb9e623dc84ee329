// Wakes the window thread when a later start of the program knocks on the single-instance channel.
//
// The host's wait (SDL's) cannot watch a socket, so without this the running copy would answer only
// at its next periodic wake-up, up to 100 ms per forwarded call. One small thread waits on the
// listening socket and wakes the window thread, which accepts and serves the call as before.
#pragma once

namespace platform::core {

void StartChannelWatch(int listenFd);
// The window thread took every waiting connection.
void ChannelServed();
// Ends the thread; the socket may be closed afterwards.
void StopChannelWatch();

}  // namespace platform::core
