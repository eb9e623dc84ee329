// The program's static objects, defined in one place so they are built in this order and destroyed
// in the reverse order at process exit.
#include "app/single_instance_guard.h"
#include "music/music_controller.h"
#include "music/no_repeat_picker.h"
#include "music/random_source.h"
#include "screen/font_set.h"

int UsedFlags[sounds::kLastFillStart + 1] = {};
FontSet BoldFonts("arial bold");
SingleInstanceGuard InstanceGuard;
MusicController TheMusicController;
RandomSource TheRandomSource;
