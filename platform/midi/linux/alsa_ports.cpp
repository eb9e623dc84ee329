/*
 * Lists the sequencer's writable ports and turns packed short messages into sequencer events for
 * one of them. Listing uses a short-lived client, while an opened port keeps its own client,
 * subscribed to the chosen destination, until it is destroyed. Messages then go to the subscriber
 * without a queue, so their timing is that of the call. Built without ALSA, the same two functions
 * report no ports.
 */
#include "platform/midi/linux/alsa_ports.h"

#include "platform/timer/public.h"

#ifdef PINTALOO_WITH_ALSA
#include <alsa/asoundlib.h>

namespace platform::midi {
namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

snd_seq_t* OpenSequencer() {
    // A machine without a sequencer has no such ports; ALSA need not say so on the terminal.
    snd_lib_error_set_handler(IgnoreAlsaError);
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return nullptr;
    snd_seq_set_client_name(seq, "Pintaloo");
    return seq;
}

// Owns the sequencer handle and the encoder, which must both be valid on construction. The tick
// hold taken by the constructor is given back by the destructor.
class AlsaPort : public Port {
public:
    AlsaPort(snd_seq_t* seq, int port, snd_midi_event_t* encoder) : seq_(seq), port_(port), encoder_(encoder) {
        HoldPunctualTicks(true);
    }
    ~AlsaPort() override {
        HoldPunctualTicks(false);
        snd_midi_event_free(encoder_);
        snd_seq_close(seq_);
    }

    void Send(DWORD message) override {
        unsigned char bytes[3] = {static_cast<unsigned char>(message), static_cast<unsigned char>(message >> 8),
                                  static_cast<unsigned char>(message >> 16)};
        // A data byte under status 0 is not a message ALSA can carry.
        if (bytes[0] < 0x80 || bytes[0] >= 0xF0) return;
        // Program change and channel pressure carry one data byte: 0xC5 and 0xD5 both mask to 0xC0
        // and give 2, while 0x95 masks to 0x80 and gives 3.
        long count = (bytes[0] & 0xE0) == 0xC0 ? 2 : 3;
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        // Drops any partial message, so that the next bytes are read from their status byte on.
        snd_midi_event_reset_encode(encoder_);
        if (snd_midi_event_encode(encoder_, bytes, count, &ev) != count || ev.type == SND_SEQ_EVENT_NONE) return;
        snd_seq_ev_set_source(&ev, port_);
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        snd_seq_event_output_direct(seq_, &ev);
    }

    // The value byte stays 0: on channel 2 the first message is 0x78B2, sent as B2 78 00.
    void Reset() override {
        for (DWORD ch = 0; ch < 16; ++ch) {
            Send(0xB0 | ch | 120u << 8);  // all sound off
            Send(0xB0 | ch | 121u << 8);  // reset all controllers
            Send(0xB0 | ch | 123u << 8);  // all notes off
        }
    }

private:
    snd_seq_t* seq_;
    int port_;
    snd_midi_event_t* encoder_;
};

}  // namespace

std::vector<AlsaPortAddress> ListAlsaPorts() {
    std::vector<AlsaPortAddress> ports;
    snd_seq_t* seq = OpenSequencer();
    if (!seq) return ports;
    const int self = snd_seq_client_id(seq);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // The query returns the next client above the given number, so -1 starts before client 0.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            // Both bits are needed, since OpenAlsaPort reaches the port by subscribing to it.
            if ((snd_seq_port_info_get_capability(port) & wanted) != wanted) continue;
            ports.push_back({id, snd_seq_port_info_get_port(port), snd_seq_port_info_get_name(port)});
        }
    }
    snd_seq_close(seq);
    return ports;
}

std::unique_ptr<Port> OpenAlsaPort(const AlsaPortAddress& address) {
    snd_seq_t* seq = OpenSequencer();
    if (!seq) return nullptr;
    int port = snd_seq_create_simple_port(seq, "Pintaloo music", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    snd_midi_event_t* encoder = nullptr;
    // The encoder is made last, so on failure only the sequencer needs closing, which also removes
    // the port and its subscription.
    if (port < 0 || snd_seq_connect_to(seq, port, address.client, address.port) < 0 ||
        snd_midi_event_new(16, &encoder) < 0) {
        snd_seq_close(seq);
        return nullptr;
    }
    snd_midi_event_no_status(encoder, 1);
    return std::make_unique<AlsaPort>(seq, port, encoder);
}

}  // namespace platform::midi

#else

namespace platform::midi {
std::vector<AlsaPortAddress> ListAlsaPorts() { return {}; }
std::unique_ptr<Port> OpenAlsaPort(const AlsaPortAddress&) { return nullptr; }
}  // namespace platform::midi

#endif
