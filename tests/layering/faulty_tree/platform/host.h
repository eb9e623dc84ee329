#pragma once
#include <SDL2/SDL.h>
#include "app/app.h"
