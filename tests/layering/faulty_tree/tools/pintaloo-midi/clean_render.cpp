#include "platform/midi/linux/public.h"
#include "platform/null/quiet_host.h"
