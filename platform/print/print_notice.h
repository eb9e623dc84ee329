// A notice in the print dialog's look that tells the parent why a picture was not printed (a queue
// that refuses jobs, a printer that does not answer, a PDF file that could not be written). It covers
// the screen until Enter, Escape or a click on its OK button.
#pragma once
#include <functional>
#include <string>

#include "platform/language.h"

namespace platform::print {

// Shown over the program's main window; nothing when there is none (a tool, a test without a window).
// Short of memory itself, it says the reason on stderr instead.
void ShowPrintNotice(const std::string& title, const std::string& reason);
// A job that ran out of memory: the notice, and a line on stderr. The program goes on without it.
void ShowOutOfMemoryNotice();
// Why a picture was not printed: on stderr in English, and in the notice in the language in use.
// `reason` says the text the way it is given (Untranslated or Tr).
void ReportNotPrinted(const std::function<std::string(SayText say)>& reason);

}  // namespace platform::print
