// The announcement of the host's audio output to the music side.
#include <mutex>
#include <utility>

#include "platform/core/host.h"

namespace platform::core {
namespace {

struct Announcement {
    std::mutex mutex;
    AudioOut* output = nullptr;
    AudioOutputListener listener;
};

Announcement& TheAnnouncement() {
    static Announcement* announcement = new Announcement;  // never destroyed: hosts close at exit
    return *announcement;
}

}  // namespace

void AnnounceAudioOutput(AudioOut* output) {
    Announcement& a = TheAnnouncement();
    AudioOutputListener listener;
    {
        std::lock_guard<std::mutex> hold(a.mutex);
        a.output = output;
        listener = a.listener;
    }
    if (listener) listener(output);
}

void ListenForAudioOutput(AudioOutputListener listener) {
    Announcement& a = TheAnnouncement();
    AudioOut* output = nullptr;
    {
        std::lock_guard<std::mutex> hold(a.mutex);
        a.listener = listener;
        output = a.output;
    }
    if (output && listener) listener(output);
}

}  // namespace platform::core
