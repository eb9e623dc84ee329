// Takes the requests of later starts of the program off the single-instance channel.
//
// The host's wait (SDL's) cannot watch a socket, and a peer may send its request slowly or never:
// one small thread waits on the listening socket, accepts each caller of this user, reads the request
// lines of all of them at once, each within a short deadline of its own (a slow or silent caller is
// dropped; a flood of them neither delays nor crowds out a real start), and wakes the window thread
// once a line is complete; that thread takes the complete requests, acts and answers. The window
// thread never waits for a peer.
#pragma once
#include <string>
#include <vector>

#include "platform/instance/system_instance.h"

namespace platform::core {

// Callers read at the same time; a burst of real starts is a handful, a flood is dropped oldest first.
constexpr std::size_t kMostWaitingCallers = 64;

// Starts the thread on the listening socket (without it, requests wait unanswered).
void StartChannelWatch(int listenFd);
// The complete requests read since the last call, oldest first; each connection is the caller's
// socket, which the taker answers on and closes.
std::vector<ChannelRequest> TakeChannelRequests();
// Ends the thread and closes the connections of requests not taken; the socket may be closed
// afterwards.
void StopChannelWatch();

// Reads one line from fd (non-blocking or not) until its end, the deadline or a stop; the line
// without its end, or false. Used by the watcher and by a later start reading its answer.
bool ReadLineWithin(int fd, std::string& line, std::size_t most, int deadlineMs, int stopFd = -1);

}  // namespace platform::core
