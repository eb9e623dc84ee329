/*
 * Connects a tool to the Wayland compositor, binds the two globals it needs from the registry, and
 * later takes the connection down. The registry callback writes into static state, which is
 * complete only after the roundtrip in the connect call; the caller then gets a copy of it.
 */
#include "wl_client.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Must be set before the registry is dispatched, since the callback compares each global with its
   name. */
static const struct wl_interface* wanted;
static struct wl_client found;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    (void)data;
    (void)version;
    /* A later global of the wanted name replaces an earlier one, while the first seat is kept. */
    if (!strcmp(interface, wanted->name))
        found.manager = wl_registry_bind(registry, name, wanted, 1);
    else if (!strcmp(interface, "wl_seat") && !found.seat)
        found.seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

struct wl_client wl_client_connect(const char* program, const struct wl_interface* manager_interface, const char* what) {
    wanted = manager_interface;
    found.display = wl_display_connect(NULL);
    if (!found.display) {
        fprintf(stderr, "%s: no Wayland display\n", program);
        exit(1);
    }
    struct wl_registry* registry = wl_display_get_registry(found.display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* Globals arrive as events, so the callback runs only inside this roundtrip. */
    wl_display_roundtrip(found.display);
    if (!found.manager || !found.seat) {
        fprintf(stderr, "%s: the compositor offers no %s\n", program, what);
        exit(77);
    }
    return found;
}

void wl_client_finish(struct wl_client* client, struct wl_proxy* device, uint32_t destroy_opcode) {
    wl_proxy_marshal(device, destroy_opcode);
    wl_proxy_destroy(device);
    /* Pushes the destroy request through before the connection closes. */
    wl_display_roundtrip(client->display);
    wl_display_disconnect(client->display);
}

uint32_t wl_client_now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint32_t)(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

void wl_client_pause_ms(struct wl_display* display, long ms) {
    wl_display_roundtrip(display);
    /* nanosleep wants less than a second of nanoseconds: 1500 ms becomes 1 s and 500000000 ns. */
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, NULL);
}
