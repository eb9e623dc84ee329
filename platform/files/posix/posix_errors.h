// The file calls' errno values in the program's own error codes.
#pragma once

namespace platform::core {

// Sets the last error from an errno value.
void FailWithErrno(int error);

}  // namespace platform::core
