// Reading a picture file with the system's own decoders: gdk-pixbuf on Linux, the Windows Imaging
// Component on Windows. Plain C++ types only, so the Windows side never sees the program's own
// declarations of the Windows names.
#pragma once
#include <string>

#include "tools/pintaloo-page/grey_picture.h"

// The picture at its own size, grey over white. A picture of more than mostPixels pixels is
// refused from its header, before it is decoded; error then says so.
bool DecodePictureGrey(const std::string& path, long long mostPixels, GreyPicture& picture, std::string& error);
// The refusal of a picture over the limit, the same words on every system.
std::string TooLargeText(int width, int height, long long mostPixels);
