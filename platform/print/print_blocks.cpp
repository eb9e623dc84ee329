/*
 * Fills the printer blocks in zeroed movable memory: each is locked while it is written, then
 * unlocked and handed to the caller as a handle.
 */
#include "platform/print/print_blocks.h"

#include <cstring>

#include "platform/memory.h"

namespace platform::print {

HGLOBAL MakeDevMode(const std::string& name, bool landscape) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
    if (mode == nullptr) return nullptr;
    // Copying at most one byte less than the field leaves its last zero in place, so a long name
    // is cut but still ends.
    std::strncpy(mode->dmDeviceName, name.c_str(), sizeof mode->dmDeviceName - 1);
    mode->dmSize = sizeof(DEVMODEA);
    mode->dmFields = DM_ORIENTATION;
    mode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode->dmCopies = 1;
    GlobalUnlock(block);
    return block;
}

HGLOBAL MakeDevNames(const std::string& driver, const std::string& device, bool isDefault) {
    // The three extra bytes end the driver, the device and the empty port. With an 8-byte header,
    // a driver of 8 characters and a device of 5, the offsets are 8, 17 and 23 in a block of 24,
    // and the last byte is the empty port.
    const std::size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + 3;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* names = static_cast<char*>(GlobalLock(block));
    if (names == nullptr) return nullptr;
    auto* header = reinterpret_cast<DEVNAMES*>(names);
    header->wDriverOffset = sizeof(DEVNAMES);
    header->wDeviceOffset = static_cast<WORD>(header->wDriverOffset + driver.size() + 1);
    header->wOutputOffset = static_cast<WORD>(header->wDeviceOffset + device.size() + 1);
    header->wDefault = isDefault ? 1 : 0;
    std::memcpy(names + header->wDriverOffset, driver.c_str(), driver.size() + 1);
    std::memcpy(names + header->wDeviceOffset, device.c_str(), device.size() + 1);
    GlobalUnlock(block);
    return block;
}

}  // namespace platform::print
