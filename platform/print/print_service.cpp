#include "platform/print/print_service.h"

#include "platform/print/system_print_service.h"

namespace platform::print {
namespace {

// Window thread only, like every printing call.
PrintService* installed = nullptr;

}  // namespace

PrintService& CurrentPrintService() {
    static SystemPrintService* system = new SystemPrintService;  // used until the last print at exit
    return installed != nullptr ? *installed : *system;
}

void SetPrintService(PrintService* service) { installed = service; }

}  // namespace platform::print
