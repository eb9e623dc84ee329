#include <windows.h>
#include "platform/types.h"
