// The window service as the other services and the hosts see it: the screen surface and its
// presenting, the window tree, the queue, the modal loop, and the faults the test host can ask for.
#pragma once
#include "platform/window/screen.h"
#include "platform/window/window_tree.h"
#include "platform/window/message_queue.h"
#include "platform/window/modal_loop.h"
#include "platform/window/test_hooks.h"
