#include <windows.h>
#include "platform/win32/clean.h"
