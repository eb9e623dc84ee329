#pragma once
#include <vector>
#include <fluidsynth.h>
