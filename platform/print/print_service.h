// Where printed documents go: the system's printers, or a PDF file in the user's pictures folder.
// The product uses CUPS; tests install a recording service. Only platform/ sees this header.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/public.h"

namespace platform::print {

// A sheet in portrait, in hundredths of a millimetre, with the margins the printer cannot reach.
struct Paper {
    int width = 21000;
    int length = 29700;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

struct Printer {
    std::string name;   // the queue's name, as the system knows it
    std::string label;  // what the dialog shows (the queue's description, else its name)
    bool isDefault = false;
};

// One document of pages drawn at kPrinterDpi, each page the printable area of the paper.
struct Document {
    std::string title;
    std::string printer;  // empty: the PDF file
    Paper paper;
    bool landscape = false;
    std::vector<core::Surface> pages;
};

constexpr int kPrinterDpi = 300;

// The steps of a document at which a spooler may say no.
enum class Step { StartDoc, StartPage, EndPage };

class PrintService {
public:
    virtual ~PrintService() = default;
    // The printers there are now; empty when there are none or the print server cannot be reached.
    virtual std::vector<Printer> Printers() = 0;
    // False when the last Printers() could not reach the print server (it gave no answer in time).
    virtual bool PrintersReached() const { return true; }
    virtual Paper PaperOf(const std::string& printer) = 0;
    // Sends the document to its printer or writes the PDF file. False, with the last error set,
    // when it could not.
    virtual bool Deliver(const Document& document) = 0;
    // Whether the printer (empty: the PDF file) will take the step now; false with the last error set.
    virtual bool Allows(Step step, const std::string& printer) { return true; }
};

// The service in use: the one set, else the system's.
PrintService& CurrentPrintService();
// Null puts the system's back.
void SetPrintService(PrintService* service);

}  // namespace platform::print
