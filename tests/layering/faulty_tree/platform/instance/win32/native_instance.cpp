#include "platform/files/win32/native_files.h"
