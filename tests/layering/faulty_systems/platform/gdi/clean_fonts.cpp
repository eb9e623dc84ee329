#include <stb/stb_truetype.h>
#include <vector>
