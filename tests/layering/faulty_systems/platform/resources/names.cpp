#include <strings.h>
#include <cstring>
