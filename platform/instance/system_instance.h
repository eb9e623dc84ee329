// What the system part of the single-instance service provides (instance/linux/ on Linux; one
// subfolder per system). The shared part in instance/ keeps the marker handle, the shared value's
// fallback and the protocol: a later start sends one line "OPERATION WINDOW ARGUMENT" for a window
// of the running copy, the running copy performs it and answers with one line holding the result.
// The system part provides a per-user place for the marker, the value and the channel, and carries
// the lines; it never reads them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::core {

// How long a caller has to send its whole request line, and the longest request there is (an
// operation name and two numbers); anything longer is not one.
constexpr int kRequestDeadlineMs = 500;
constexpr std::size_t kLongestRequest = 95;
// How long a later start waits for the answer, and the longest answer.
constexpr int kAnswerDeadlineMs = 2000;
constexpr std::size_t kLongestAnswer = 31;

enum class MarkerOpen {
    Unavailable,    // no private place, or the marker cannot be opened: no marker
    Owned,          // this process is the running copy
    HeldByAnother,  // another running process of this user holds it
    Refused,        // opened, but whether another holds it cannot be told
};
// Opens and tries to take the marker of `name` (letters, digits, '-', '_', '.'; no leading '.').
// Unless Unavailable, the marker stays open until SystemCloseMarker.
MarkerOpen SystemOpenMarker(const std::string& name);
void SystemCloseMarker();

// Maps the 4 bytes every process of `name` shares (zero when new), or null when there is no place
// for them.
volatile DWORD* SystemMapShared(const std::string& name);

// Starts taking requests for `name`. When the channel cannot be opened the copy runs without
// answering later starts.
void SystemOpenChannel(const std::string& name);
// Stops taking requests and removes the channel; a call without an open channel does nothing.
void SystemCloseChannel();

// A request read in full from a caller of this user, whose connection waits for the answer.
struct ChannelRequest {
    std::intptr_t connection = -1;  // the system part's own number for it
    std::string line;               // without its line end
};
// The complete requests that arrived since the last call, oldest first. Never waits: the system part
// reads them off the window thread and wakes the host when one is complete.
std::vector<ChannelRequest> SystemTakeRequests();
// Sends the answer, if any (a caller that went away is no fault), and closes the connection.
void SystemAnswer(std::intptr_t connection, const std::string* answer);

// Sends one request line to the running copy of `name` and reads its one-line answer within
// kAnswerDeadlineMs; false when there is no running copy, or it does not answer in time. Lines are
// sent with their line end and received without it.
bool SystemAsk(const std::string& name, const std::string& request, std::string& answer);

// Forgets the per-user place chosen, so the next marker is looked for afresh (a test gives each run
// of the program a folder of its own). Called with the marker and the channel closed. Tests only.
void SystemForgetPlaceForTests();

}  // namespace platform::core
