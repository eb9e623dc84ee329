#include "platform/core/host.h"
#include "platform/window/screen.h"
