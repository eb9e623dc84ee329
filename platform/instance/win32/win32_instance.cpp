// The single-instance service's system part on Windows, over native_instance.h (this file sees the
// program's declarations, so never <windows.h>): the marker is a named mutex of the user's session,
// the shared value a named file mapping, and the channel the running copy's window. A later start
// hands its request line over with WM_COPYDATA; the running copy's window procedure takes it on the
// window thread and answers it there at once, through the shared part's PollInstanceChannel.
#include <string>
#include <vector>

#include "platform/instance/instance_channel.h"
#include "platform/instance/system_instance.h"
#include "platform/instance/win32/native_instance.h"

namespace platform::core {
namespace {

std::vector<ChannelRequest> pending;         // window thread only
std::vector<std::pair<std::intptr_t, std::string>> answers;
std::intptr_t nextConnection = 1;

bool TakeRequest(const std::string& request, std::string* answer) {
    const std::intptr_t connection = nextConnection++;
    std::string line = request;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.size() > kLongestRequest) return false;
    pending.push_back(ChannelRequest{connection, line});
    PollInstanceChannel();
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        if (it->first != connection) continue;
        *answer = it->second;
        answers.erase(it);
        return true;
    }
    return false;
}

}  // namespace

MarkerOpen SystemOpenMarker(const std::string& name) {
    bool existed = false;
    std::uint32_t error = 0;
    if (!win32::OpenNamedMutex(name.c_str(), &existed, &error)) return MarkerOpen::Unavailable;
    return existed ? MarkerOpen::HeldByAnother : MarkerOpen::Owned;
}

void SystemCloseMarker() { win32::CloseNamedMutex(); }

// The system keeps the names; there is no place to forget.
void SystemForgetPlaceForTests() {}

volatile DWORD* SystemMapShared(const std::string& name) {
    return reinterpret_cast<volatile DWORD*>(win32::MapSharedValue(name.c_str()));
}

void SystemOpenChannel(const std::string& name) { win32::SetRequestHandler(&TakeRequest); }

void SystemCloseChannel() { win32::SetRequestHandler(nullptr); }

std::vector<ChannelRequest> SystemTakeRequests() {
    std::vector<ChannelRequest> taken;
    taken.swap(pending);
    return taken;
}

void SystemAnswer(std::intptr_t connection, const std::string* answer) {
    if (!answer) return;
    std::string line = *answer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.size() <= kLongestAnswer) answers.emplace_back(connection, line);
}

bool SystemAsk(const std::string& name, const std::string& request, std::string& answer) {
    return win32::AskRunningCopy(request, kAnswerDeadlineMs, &answer);
}

}  // namespace platform::core
