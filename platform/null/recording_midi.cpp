/*
 * Stands in for the MIDI devices and keeps one ordered list of what is done to them. Ports hold no
 * state of their own: opening, sending, resetting and closing all end in RecordingMidi::Add, which
 * stamps the record, counts open ports and tells the listener. Ports point back at their owner, so
 * they must be destroyed before it.
 */
#include "platform/null/recording_midi.h"

#include <cstdio>

namespace platform::headless {
namespace {

class RecordingPort : public midi::Port {
public:
    explicit RecordingPort(RecordingMidi* owner) : owner_(owner) {}
    ~RecordingPort() override { owner_->Add({MidiRecord::Kind::Close}); }
    // The 0 only fills the tick's place; Add overwrites it.
    void Send(DWORD message) override { owner_->Add({MidiRecord::Kind::Message, 0, message}); }
    void Reset() override { owner_->Add({MidiRecord::Kind::Reset}); }

private:
    RecordingMidi* owner_;
};

}  // namespace

RecordingMidi::RecordingMidi(std::vector<std::string> names) : names_(std::move(names)) { midi::SetBackend(this); }

RecordingMidi::~RecordingMidi() { midi::SetBackend(nullptr); }

bool RecordingMidi::Name(UINT device, char* name, std::size_t size) {
    // A device listed in failingCaps still counts in Count and can still be opened; only its name
    // query fails.
    if (device >= names_.size() || failingCaps.count(device)) return false;
    std::snprintf(name, size, "%s", names_[device].c_str());
    return true;
}

std::unique_ptr<midi::Port> RecordingMidi::Open(UINT device) {
    if (refuseOpen) return nullptr;
    Add({MidiRecord::Kind::Open, 0, 0, device});
    return std::make_unique<RecordingPort>(this);
}

void RecordingMidi::Add(MidiRecord record) {
    record.tick = tick ? tick() : 0;
    // The listener is copied under the lock and called after it is released, so it may call
    // Records or Messages; the mutex is not recursive and would deadlock otherwise.
    std::function<void(const MidiRecord&)> listener;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (record.kind == MidiRecord::Kind::Open) ++openPorts_;
        if (record.kind == MidiRecord::Kind::Close) --openPorts_;
        records_.push_back(record);
        listener = onRecord;
    }
    if (listener) listener(record);
}

std::vector<MidiRecord> RecordingMidi::Records() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return records_;
}

std::vector<DWORD> RecordingMidi::Messages() const {
    std::vector<DWORD> out;
    // Records takes the lock itself and returns a copy, so this method must not hold the mutex.
    for (const MidiRecord& r : Records())
        if (r.kind == MidiRecord::Kind::Message) out.push_back(r.message);
    return out;
}

void RecordingMidi::Clear() {
    std::lock_guard<std::mutex> hold(mutex_);
    // openPorts_ is left alone: ports opened before the clear are still open and will still count
    // down when they close.
    records_.clear();
}

int RecordingMidi::OpenPorts() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return openPorts_;
}

}  // namespace platform::headless
