// MIDI output devices for tests and the MIDI tool: named as the test says, refusing what the test
// says, and recording every message with the virtual timer's tick.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/midi/public.h"

namespace platform::headless {

struct MidiRecord {
    enum class Kind { Open, Message, Reset, Close };
    Kind kind = Kind::Message;
    std::uint64_t tick = 0;
    DWORD message = 0;  // for Message
    UINT device = 0;    // for Open
};

class RecordingMidi : public midi::Backend {
public:
    // Installs itself as the program's MIDI devices for its lifetime.
    explicit RecordingMidi(std::vector<std::string> names = {"Recording MIDI out"});
    ~RecordingMidi() override;

    UINT Count() override { return static_cast<UINT>(names_.size()); }
    bool Name(UINT device, char* name, std::size_t size) override;
    std::unique_ptr<midi::Port> Open(UINT device) override;

    std::set<UINT> failingCaps;  // devices whose capability query fails
    bool refuseOpen = false;
    std::function<std::uint64_t()> tick;     // stamps each record; 0 when empty
    std::function<void(const MidiRecord&)> onRecord;

    std::vector<MidiRecord> Records() const;
    std::vector<DWORD> Messages() const;  // the short messages only
    void Clear();
    int OpenPorts() const;
    void Add(MidiRecord record);

private:
    std::vector<std::string> names_;
    mutable std::mutex mutex_;
    std::vector<MidiRecord> records_;
    int openPorts_ = 0;
};

}  // namespace platform::headless
