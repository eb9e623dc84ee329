// PrintDlgA: the default printer without a word, or the dialog; the device mode and names blocks.
#include <cstring>
#include <new>
#include <string>

#include "platform/error.h"
#include "platform/language.h"
#include "platform/print.h"
#include "platform/print/paper.h"
#include "platform/print/print_blocks.h"
#include "platform/print/pdf_file.h"
#include "platform/print/print_dialog.h"
#include "platform/print/print_notice.h"
#include "platform/print/printer_dc.h"

using namespace platform::print;

namespace {

// The PDF file's device name; a CUPS queue name never holds a space, so no printer can be taken for it.
// The device name stays English (a stored device mode names it); the list shows it translated.
// TRANSLATORS: in the print dialog's list of places to print: a PDF file in the pictures folder.
constexpr const char* kPdfFileName = TrNoop("PDF file");
constexpr const char* kPdfDriver = "pdf";
constexpr const char* kCupsDriver = "cups";

struct Destinations {
    std::vector<Printer> printers;  // the PDF file comes after them
    int Count() const { return static_cast<int>(printers.size()) + 1; }
    bool IsFile(int index) const { return index >= static_cast<int>(printers.size()); }
    std::string Name(int index) const { return IsFile(index) ? kPdfFileName : printers[index].name; }
    std::string Label(int index) const { return IsFile(index) ? Tr(kPdfFileName) : printers[index].label; }
    // The printer of a context: empty for the file.
    std::string Queue(int index) const { return IsFile(index) ? "" : printers[index].name; }
    int IndexOf(const std::string& name) const {
        for (int i = 0; i < static_cast<int>(printers.size()); ++i)
            if (printers[i].name == name) return i;
        return Count() - 1;
    }
    int Default() const {
        for (int i = 0; i < static_cast<int>(printers.size()); ++i)
            if (printers[i].isDefault) return i;
        return Count() - 1;
    }
};

// The device named in a names block, or "" when there is none.
std::string DeviceOf(HGLOBAL block) {
    const auto* names = static_cast<const char*>(GlobalLock(block));
    if (names == nullptr) return "";
    const std::string device = names + reinterpret_cast<const DEVNAMES*>(names)->wDeviceOffset;
    GlobalUnlock(block);
    return device;
}

bool LandscapeOf(HGLOBAL block) {
    const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(block));
    if (mode == nullptr) return false;
    const bool landscape = (mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE;
    GlobalUnlock(block);
    return landscape;
}

// Hands the chosen destination back in fresh blocks, and a context when asked for one.
BOOL Answer(PRINTDLGA* request, const Destinations& destinations, int index, bool landscape) {
    if (request->hDevMode) GlobalFree(request->hDevMode);
    if (request->hDevNames) GlobalFree(request->hDevNames);
    const std::string name = destinations.Name(index);
    request->hDevMode = MakeDevMode(name, landscape);
    request->hDevNames = MakeDevNames(destinations.IsFile(index) ? kPdfDriver : kCupsDriver, name,
                                      index == destinations.Default());
    request->hDC = nullptr;
    if (request->Flags & PD_RETURNDC) {
        const std::string queue = destinations.Queue(index);
        const Paper paper = queue.empty() ? LocalePaper() : CurrentPrintService().PaperOf(queue);
        request->hDC = MakePrinterDc(queue, paper, landscape);
    }
    return request->hDevMode != nullptr && request->hDevNames != nullptr;
}

}  // namespace

namespace {

constexpr const char* kNameMark = "\x01";

DialogNote NoteAround(const std::string& sentence, const std::string& name) {
    const std::size_t at = sentence.find(kNameMark);
    if (at == std::string::npos) return DialogNote{sentence, "", ""};  // a translation without the name
    return DialogNote{sentence.substr(0, at), name, sentence.substr(at + 1)};
}

BOOL DefaultOrDialog(PRINTDLGA* request) {
    if (request == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Destinations destinations{CurrentPrintService().Printers()};
    if (request->Flags & PD_RETURNDEFAULT) {
        // The default pass hands back blocks of its own; blocks passed in would be lost.
        if (request->hDevMode != nullptr || request->hDevNames != nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return Answer(request, destinations, destinations.Default(), false);
    }
    DialogChoice choice;
    for (int i = 0; i < destinations.Count(); ++i) {
        choice.destinations.push_back(destinations.Label(i));
        // The name is filled in as a mark first, so the dialog knows where it stands in the sentence.
        std::string note = destinations.IsFile(i) ? FillIn(Tr("Enter saves a PDF file in %s, Escape cancels"), {kNameMark})
                                                  : FillIn(Tr("Enter prints on %s, Escape cancels"), {kNameMark});
        if (destinations.IsFile(i) && !CurrentPrintService().PrintersReached())
            // TRANSLATORS: %s is the note after it ("Enter saves a PDF file in ..., Escape cancels").
            note = FillIn(Tr("The printers could not be reached. %s"), {note});
        choice.notes.push_back(NoteAround(note, destinations.IsFile(i) ? PicturesFolder() : destinations.Name(i)));
    }
    const std::string device = request->hDevNames ? DeviceOf(request->hDevNames) : "";
    choice.selected = device.empty() ? destinations.Default() : destinations.IndexOf(device);
    choice.landscape = request->hDevMode ? LandscapeOf(request->hDevMode) : false;
    if (!RunPrintDialog(request->hwndOwner, choice)) return FALSE;
    return Answer(request, destinations, choice.selected, choice.landscape);
}

}  // namespace

BOOL PrintDlgA(PRINTDLGA* request) {
    try {
        return DefaultOrDialog(request);
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryNotice();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}
