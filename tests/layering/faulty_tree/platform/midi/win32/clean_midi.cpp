#include "platform/files/win32/public.h"
#include "platform/midi/win32/native_midi.h"
