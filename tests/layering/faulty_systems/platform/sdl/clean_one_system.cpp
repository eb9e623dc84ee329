#include <cups/cups.h>
#include <fcntl.h>
