// The calls on the CUPS server, kept apart so a build without CUPS has printers-less stand-ins.
#pragma once
#include <string>
#include <vector>

#include "platform/print/print_service.h"

namespace platform::print {

struct CupsListing {
    std::vector<Printer> printers;
    bool reached = true;  // false: the server could not be reached
};

CupsListing CupsPrinters();
// The queue's default media, else the locale's paper.
Paper CupsPaper(const std::string& printer);
// The queue is there and takes jobs; false with the last error set.
bool CupsAccepts(const std::string& printer);
// Sends one PDF document as a job; false with the last error set.
bool CupsSend(const Document& document, const std::string& pdf);

}  // namespace platform::print
