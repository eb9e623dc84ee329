// The movable memory blocks a print dialog hands back: the chosen printer's DEVMODE and DEVNAMES,
// made the same way by the program's own dialog and by the browser's.
#pragma once
#include <string>

#include "platform/print.h"

namespace platform::print {

// A DEVMODE naming the printer with its orientation and one copy; nullptr when out of memory.
HGLOBAL MakeDevMode(const std::string& name, bool landscape);
// A DEVNAMES with the driver and device and an empty port; nullptr when out of memory.
HGLOBAL MakeDevNames(const std::string& driver, const std::string& device, bool isDefault);

}  // namespace platform::print
