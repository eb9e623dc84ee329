/* What the virtual pointer and keyboard clients share: the connection to the compositor, the binding
 * of its seat and of the protocol's manager, the clock the events carry, and the pauses that let the
 * compositor and its client take each step. */
#pragma once
#include <stdint.h>
#include <wayland-client.h>

struct wl_client {
    struct wl_display* display;
    struct wl_proxy* manager; /* of the virtual device */
    struct wl_seat* seat;     /* the first seat */
};

/* Connects and binds the seat and the manager named by manager_interface. Ends the process with 1
 * when there is no display, and with 77 (a skip) when the compositor offers no such manager or no
 * seat; `what` names the device in the message, `program` the tool. */
struct wl_client wl_client_connect(const char* program, const struct wl_interface* manager_interface, const char* what);
/* Destroys the device (its request `destroy_opcode`), then disconnects. */
void wl_client_finish(struct wl_client* client, struct wl_proxy* device, uint32_t destroy_opcode);

uint32_t wl_client_now_ms(void);
/* Sends what is queued, waits for the compositor to have handled it, then sleeps `ms`. */
void wl_client_pause_ms(struct wl_display* display, long ms);
