#include <sys/random.h>
#include "platform/files/posix/posix_errors.h"
#include "platform/files/system_files.h"
