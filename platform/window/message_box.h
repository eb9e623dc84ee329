// The message boxes shown so far, for tests.
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::core {

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type = 0;
};

std::vector<MessageBoxRecord> MessageBoxesShown();
int BeepsSounded();
// Forgets both, for ResetWindowSystemForTests.
void ForgetMessageBoxesForTests();

}  // namespace platform::core
