// Everything the application may call of the platform layer.
#pragma once
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/instance.h"
#include "platform/memory.h"
#include "platform/midi.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "platform/types.h"
#include "platform/window.h"
