#include "platform/window/window_tree.h"
#include "platform/clock/public.h"
