#include <cstdint>
#include "platform/files/system_files.h"
#include "platform/files.h"
