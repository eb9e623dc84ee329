/* Moves and clicks the pointer of a wlroots compositor (sway, cage) for the Wayland scenario, through
 * the compositor's virtual-pointer protocol (zwlr_virtual_pointer_v1), whose two interfaces are
 * written out here so that no generated code is needed.
 *
 * Usage: wl_pointer move|click X Y WIDTH HEIGHT [HOLD_MS]
 * X, Y are output pixels; WIDTH, HEIGHT the output's size. The pointer device exists while this
 * runs, so it waits for the program to see the pointer before it moves or clicks, and afterwards
 * keeps it (and the cursor on the screen) for HOLD_MS. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "wl_client.h"

static const struct wl_interface virtual_pointer_interface;
static const struct wl_interface* create_types[] = {&wl_seat_interface, &virtual_pointer_interface};
static const struct wl_interface* no_types[] = {NULL, NULL, NULL, NULL, NULL};

static const struct wl_message manager_requests[] = {
    {"create_virtual_pointer", "?on", create_types},
    {"destroy", "", no_types},
};
static const struct wl_interface manager_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, manager_requests, 0, NULL,
};

enum { MOTION, MOTION_ABSOLUTE, BUTTON, AXIS, FRAME, AXIS_SOURCE, AXIS_STOP, AXIS_DISCRETE, DESTROY };
static const struct wl_message pointer_requests[] = {
    {"motion", "uff", no_types},          {"motion_absolute", "uuuuu", no_types},
    {"button", "uuu", no_types},          {"axis", "uuf", no_types},
    {"frame", "", no_types},              {"axis_source", "u", no_types},
    {"axis_stop", "uu", no_types},        {"axis_discrete", "uufi", no_types},
    {"destroy", "", no_types},
};
static const struct wl_interface virtual_pointer_interface = {
    "zwlr_virtual_pointer_v1", 1, 9, pointer_requests, 0, NULL,
};

int main(int argc, char** argv) {
    if ((argc != 6 && argc != 7) || (strcmp(argv[1], "move") && strcmp(argv[1], "click"))) {
        fprintf(stderr, "usage: %s move|click X Y WIDTH HEIGHT [HOLD_MS]\n", argv[0]);
        return 2;
    }
    uint32_t x = (uint32_t)atoi(argv[2]), y = (uint32_t)atoi(argv[3]);
    uint32_t w = (uint32_t)atoi(argv[4]), h = (uint32_t)atoi(argv[5]);
    struct wl_client client = wl_client_connect("wl_pointer", &manager_interface, "virtual pointer");
    struct wl_display* display = client.display;
    struct wl_proxy* pointer =
        wl_proxy_marshal_constructor(client.manager, 0, &virtual_pointer_interface, client.seat, NULL);
    /* The seat gains a pointer now; give the program time to take it. */
    wl_client_pause_ms(display, 150);
    wl_proxy_marshal(pointer, MOTION_ABSOLUTE, wl_client_now_ms(), x, y, w, h);
    wl_proxy_marshal(pointer, FRAME);
    wl_client_pause_ms(display, 100);
    if (!strcmp(argv[1], "click")) {
        const uint32_t left = 0x110; /* BTN_LEFT */
        wl_proxy_marshal(pointer, BUTTON, wl_client_now_ms(), left, 1u);
        wl_proxy_marshal(pointer, FRAME);
        wl_client_pause_ms(display, 60);
        wl_proxy_marshal(pointer, BUTTON, wl_client_now_ms(), left, 0u);
        wl_proxy_marshal(pointer, FRAME);
        wl_client_pause_ms(display, 100);
    }
    if (argc == 7) wl_client_pause_ms(display, atol(argv[6]));
    wl_client_finish(&client, pointer, DESTROY);
    return 0;
}
