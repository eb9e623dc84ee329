// Runs this test program again as another process, for the tests that need two: the arguments go
// to GoogleTest (a --gtest_filter naming the child's part). Plain C++ types: the seam beside the
// files that include <windows.h>.
#pragma once
#include <string>

namespace platform::win32::testing {

// The child's exit code, or -1 when it could not be started or did not end within 30 s.
int RunChild(const std::string& gtestFilter, const std::string& environment);
// As RunChild, while this thread goes on taking its window messages from the system (so a message
// the child sends to one of this thread's windows is handled meanwhile); the program's own queue is
// never looked at.
int RunChildTakingMessages(const std::string& gtestFilter, const std::string& environment);
// True in a child started by RunChild with this environment word.
bool IsChild(const std::string& environment);

}  // namespace platform::win32::testing
