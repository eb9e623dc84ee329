// Whole writes to a file descriptor, for the PDF file and the pipe from the process that makes it.
#pragma once
#include <string>

namespace platform::print {

// Writes every byte, going on after an interrupted write; false with errno set when it could not.
bool WriteAll(int fd, const std::string& bytes);

}  // namespace platform::print
