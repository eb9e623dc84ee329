#pragma once
#include "platform/win32/deeper.h"
