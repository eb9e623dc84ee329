// PDF files in the user's pictures folder, named by the program from the date and time.
#pragma once
#include <ctime>
#include <string>

#include "platform/language.h"

namespace platform::print {

// $XDG_PICTURES_DIR when it is an absolute path, else ~/Pictures; "" when there is no home.
std::string PicturesFolder();
// "Pintaloo 2026-12-21 09-30-05.pdf", and " (2)" and so on before ".pdf" for later attempts.
std::string PdfFileName(const std::tm& when, int attempt);
// Writes pdf as a new file in folder, making the folder when it is missing; an existing file is never
// replaced. The file is 0600 and made relative to the folder opened without following a link; a
// folder that is a link or belongs to another account is refused. Returns the path, or "" with the
// last error set.
std::string SaveNewPdf(const std::string& folder, const std::string& pdf, std::time_t now);
// Why folder is refused as the place for PDF files (a link, not a folder, another account's), or ""
// when it is not refused (or does not exist yet); said in English unless `say` is Tr.
std::string PdfFolderRefusal(const std::string& folder, SayText say = Untranslated);

}  // namespace platform::print
