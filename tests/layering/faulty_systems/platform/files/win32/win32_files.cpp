#include <windows.h>
#include "platform/files/posix/posix_errors.h"
