/* Presses keys on a wlroots compositor for the kiosk scenario, through the virtual-keyboard protocol
 * (zwp_virtual_keyboard_v1), whose two interfaces are written out here so that no generated code is
 * needed.
 *
 * Usage: wl_keyboard hold
 *        wl_keyboard press KEY...
 * "hold" keeps a keyboard on the seat until it is killed. "press" presses and releases each KEY in
 * turn; KEY is a name from the table below, or names joined by "+" (a chord such as Alt_L+F4: held
 * in order, released in reverse).
 *
 * The keyboard's keymap gives every key its evdev code + 8, as a standard layout does. This matters
 * when the compositor's client is itself a compositor (cage nested in sway): such a client reads the
 * key codes through a keymap of its own and ignores the one it is sent, so the codes must be the
 * standard ones (a tool that numbers its keys in the order they are typed presses other keys there). */
#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "wl_client.h"

static const struct wl_interface keyboard_interface;
static const struct wl_interface* create_types[] = {&wl_seat_interface, &keyboard_interface};
static const struct wl_interface* no_types[] = {NULL, NULL, NULL, NULL};

static const struct wl_message manager_requests[] = {
    {"create_virtual_keyboard", "on", create_types},
};
static const struct wl_interface manager_interface = {
    "zwp_virtual_keyboard_manager_v1", 1, 1, manager_requests, 0, NULL,
};

enum { KEYMAP, KEY, MODIFIERS, DESTROY };
static const struct wl_message keyboard_requests[] = {
    {"keymap", "uhu", no_types},
    {"key", "uuu", no_types},
    {"modifiers", "uuuu", no_types},
    {"destroy", "", no_types},
};
static const struct wl_interface keyboard_interface = {
    "zwp_virtual_keyboard_v1", 1, 4, keyboard_requests, 0, NULL,
};

/* The keys the scenarios press: the keysym's name and its evdev code. */
static const struct {
    const char* name;
    uint32_t code;
} keys[] = {
    {"Escape", 1},     {"BackSpace", 14}, {"Tab", 15},      {"q", 16},      {"w", 17},
    {"Return", 28},    {"Control_L", 29}, {"Shift_L", 42},  {"Alt_L", 56},  {"space", 57},
    {"F1", 59},        {"F4", 62},        {"F11", 87},      {"Delete", 111}, {"Super_L", 125},
};
enum { KEY_COUNT = sizeof keys / sizeof keys[0] };

static int code_of(const char* name, size_t length, uint32_t* code) {
    for (int i = 0; i < KEY_COUNT; ++i) {
        if (strlen(keys[i].name) == length && !strncmp(keys[i].name, name, length)) {
            *code = keys[i].code;
            return 1;
        }
    }
    return 0;
}

/* The keymap text as a file the compositor can map; -1 when it cannot be made. */
static int keymap_file(uint32_t* size) {
    char text[4096];
    size_t used = (size_t)snprintf(text, sizeof text,
                                   "xkb_keymap {\nxkb_keycodes \"pintaloo\" {\nminimum = 8;\nmaximum = 255;\n");
    for (int i = 0; i < KEY_COUNT; ++i)
        used += (size_t)snprintf(text + used, sizeof text - used, "<K%u> = %u;\n", keys[i].code, keys[i].code + 8);
    used += (size_t)snprintf(text + used, sizeof text - used,
                             "};\nxkb_types \"pintaloo\" { include \"complete\" };\n"
                             "xkb_compatibility \"pintaloo\" { include \"complete\" };\n"
                             "xkb_symbols \"pintaloo\" {\n");
    for (int i = 0; i < KEY_COUNT; ++i)
        used += (size_t)snprintf(text + used, sizeof text - used, "key <K%u> { [ %s ] };\n", keys[i].code,
                                 keys[i].name);
    used += (size_t)snprintf(text + used, sizeof text - used, "};\n};\n");
    if (used >= sizeof text) return -1;
    int fd = memfd_create("pintaloo-keymap", MFD_CLOEXEC);
    if (fd < 0) return -1;
    if (write(fd, text, used + 1) != (ssize_t)(used + 1)) {
        close(fd);
        return -1;
    }
    *size = (uint32_t)(used + 1);
    return fd;
}

static void key(struct wl_display* display, struct wl_proxy* keyboard, uint32_t code, uint32_t pressed) {
    wl_proxy_marshal(keyboard, KEY, wl_client_now_ms(), code, pressed);
    wl_client_pause_ms(display, 40);
}

/* Presses one KEY or chord; 0 when a name is not in the table. */
static int press(struct wl_display* display, struct wl_proxy* keyboard, const char* chord) {
    uint32_t codes[8];
    int count = 0;
    for (const char* name = chord; count < 8;) {
        size_t length = strcspn(name, "+");
        if (!code_of(name, length, &codes[count])) {
            fprintf(stderr, "wl_keyboard: no key named \"%.*s\"\n", (int)length, name);
            return 0;
        }
        ++count;
        if (!name[length]) break;
        name += length + 1;
    }
    for (int i = 0; i < count; ++i) key(display, keyboard, codes[i], 1);
    for (int i = count - 1; i >= 0; --i) key(display, keyboard, codes[i], 0);
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 2 || (strcmp(argv[1], "hold") && strcmp(argv[1], "press")) || (!strcmp(argv[1], "press") && argc < 3)) {
        fprintf(stderr, "usage: %s hold | press KEY...\n", argv[0]);
        return 2;
    }
    struct wl_client client = wl_client_connect("wl_keyboard", &manager_interface, "virtual keyboard");
    struct wl_display* display = client.display;
    uint32_t size = 0;
    int fd = keymap_file(&size);
    if (fd < 0) {
        perror("wl_keyboard: keymap");
        return 1;
    }
    struct wl_proxy* keyboard = wl_proxy_marshal_constructor(client.manager, 0, &keyboard_interface, client.seat, NULL);
    wl_proxy_marshal(keyboard, KEYMAP, 1u /* xkb v1 */, fd, size);
    close(fd);
    /* A new keyboard on the seat: give the compositor and its client time to take it. */
    wl_client_pause_ms(display, 150);
    int ok = 1;
    if (!strcmp(argv[1], "hold")) {
        while (wl_display_dispatch(display) >= 0) {
        }
    } else {
        for (int i = 2; i < argc && ok; ++i) ok = press(display, keyboard, argv[i]);
        wl_client_pause_ms(display, 100);
    }
    wl_client_finish(&client, keyboard, DESTROY);
    return ok ? 0 : 2;
}
