// The picture files the page tool reads and writes: pictures through the system's decoders, pages
// and PNGs written beside the target and renamed over it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pintaloo-page/line_art.h"

class LoadPages;

// The picture scaled to fit the box (keeping its shape), as grey levels with transparency over white.
// A picture of more than mostPixels pixels is refused from its header, before it is decoded.
bool ReadPictureGrey(const std::string& path, int boxWidth, int boxHeight, long long mostPixels,
                     std::vector<std::uint8_t>& grey, int& width, int& height, std::string& error);
// "-" names standard output, where the bytes go as they are made.
bool IsStandardOutput(const std::string& path);
// A one-bit page file: clear bits are outline. Written beside the target and renamed over it, so a
// failed write leaves the page that was there.
bool WriteOneBitPage(const std::string& path, const LineArt& page, std::string& error);
// The loaded page in its own colours, as the screen shows it, as a PNG written the same way.
bool WritePagePng(const std::string& path, LoadPages& pages, std::string& error);
