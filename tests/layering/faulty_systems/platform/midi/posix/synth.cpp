#include <fluidsynth.h>
#include "platform/midi/linux/alsa_ports.h"
