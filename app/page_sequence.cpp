#include "app/page_sequence.h"

#include <string>

#include "app/app_globals.h"
#include "app/page_autosave.h"
#include "diag/log.h"
#include "app/page_undo.h"
#include "pages/load_pages.h"
#include "pages/page_file_writer.h"
#include "screen/frame_bitmaps.h"
#include "screen/string_table.h"
#include "platform/language.h"

const char* const PagePaths[kPageCount] = {
    ".\\SaveQZ20\\p0001.q20", ".\\SaveQZ20\\p0002.q20", ".\\SaveQZ20\\p0003.q20", ".\\SaveQZ20\\p0004.q20",
    ".\\SaveQZ20\\p0005.q20", ".\\SaveQZ20\\p0006.q20", ".\\SaveQZ20\\p0007.q20", ".\\SaveQZ20\\p0008.q20",
    ".\\SaveQZ20\\p0009.q20", ".\\SaveQZ20\\p0010.q20", ".\\SaveQZ20\\p0011.q20", ".\\SaveQZ20\\p0012.q20",
    ".\\SaveQZ20\\p0013.q20", ".\\SaveQZ20\\p0014.q20", ".\\SaveQZ20\\p0015.q20", ".\\SaveQZ20\\p0016.q20",
    ".\\SaveQZ20\\p0017.q20", ".\\SaveQZ20\\p0018.q20", ".\\SaveQZ20\\p0019.q20", ".\\SaveQZ20\\p0020.q20",
    ".\\SaveQZ20\\p0021.q20", ".\\SaveQZ20\\p0022.q20", ".\\SaveQZ20\\p0023.q20", ".\\SaveQZ20\\p0024.q20",
    ".\\SaveQZ20\\p0025.q20", ".\\SaveQZ20\\p0000.q20",
};

const int TitleCells[kPageCount] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                    14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 0};

int PageSequence::PageIndex = 0;

namespace {

constexpr WORD kNoPagesText = 9;
constexpr WORD kProgramNameText = 5;

bool NoPagesShown = false;
bool SaveFailureShown = false;

// A warning over the colouring screen. What the box covered is painted again at once: the first
// warning comes from inside a paint, which would take a later invalidation as done.
void Warn(const char* text) {
    MessageBoxA(MainWindow, text, LoadText(kProgramNameText, 1), MB_OK | MB_ICONWARNING);
    InvalidateRect(MainWindow, nullptr, FALSE);
    UpdateWindow(MainWindow);
}

// Said once per run: the program stays usable and Up and Down keep trying.
void WarnNoPages() {
    if (NoPagesShown) return;
    NoPagesShown = true;
    Warn(LoadText(kNoPagesText, 0));
}

// The first failed save of a run is told to a parent who can act on it (free space, give the folder
// back its rights); telling a child again at every page move would help no one.
void ReportFailedSave(const char* path, DWORD reason, SaveFailureReport report) {
    LogMessage("PageSequence::SaveCurrentPage : %s not saved, error %i", path, static_cast<int>(reason));
    if (SaveFailureShown || report == SaveFailureReport::LogOnly) return;
    SaveFailureShown = true;
    char folder[1024] = {};
    const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
    std::string where = length > 0 && length < sizeof folder ? std::string(folder) + "/" : std::string();
    const std::string file = std::string(path).substr(2);  // after ".\"
    const std::size_t slash = file.find('\\');
    where += file.substr(0, slash);
    std::string why = SystemErrorText(reason);
    // TRANSLATORS: %s is the system's error number, when it has no words for it.
    if (why.empty()) why = FillIn(Tr("error %s"), {std::to_string(reason)});
    const std::string text = FillIn(Tr("The colouring of this page could not be saved and will be lost.\n\n"
                                       "Page file: %s\n"
                                       "Folder: %s\n"
                                       "Reason: %s\n\n"
                                       "Free space on the disk, or let the program write to this folder\n"
                                       "and its page files. Later failures are not shown again."),
                                    {file.substr(slash + 1), where, why});
    Warn(text.c_str());
}

int Step(int direction) {
    PageSequence& sequence = PageSequence::Instance();
    return direction == PageSequence::Back ? sequence.Previous() : sequence.Next();
}

int MoveToLoadablePage(HWND window, int direction) {
    LoadPages& pages = LoadPages::Instance();
    SaveCurrentPage();
    StepToLoadablePage(direction);
    pages.DrawPicDibToWindow(window);
    HDC hdc = GetDC(window);
    DrawTitleCell(hdc, PageSequence::Instance().TitleCell());
    ReleaseDC(window, hdc);
    SetFocus(window);
    return 0;
}

}  // namespace

PageSequenceBase::~PageSequenceBase() = default;
PageSequence::~PageSequence() = default;

void PageSequence::ResetForTests() {
    PageIndex = 0;
    NoPagesShown = false;
    SaveFailureShown = false;
}

PageSequence& PageSequence::Instance() {
    static PageSequence instance;
    return instance;
}

int PageSequence::Next() {
    if (++PageIndex >= kPageCount) PageIndex = 0;
    return PageIndex;
}

int PageSequence::Previous() {
    if (--PageIndex < 0) PageIndex = kPageCount - 1;
    return PageIndex;
}

void LoadFirstLoadablePage() {
    LoadPages& pages = LoadPages::Instance();
    for (int tried = 0; tried < kPageCount; ++tried) {
        if (tried > 0) PageSequence::Instance().Next();
        if (pages.LoadCOL(PagePaths[PageSequence::PageIndex])) {
            LoadHistoryOfPage(PagePaths[PageSequence::PageIndex]);
            return;
        }
    }
    // Every page tried once: the search stopped where it began.
    PageSequence::Instance().Next();
    if (!pages.HasPage()) WarnNoPages();
}

void StepToLoadablePage(int direction) {
    LoadPages& pages = LoadPages::Instance();
    for (int steps = 0; steps < kPageCount; ++steps) {
        Step(direction);
        if (pages.LoadCOL(PagePaths[PageSequence::PageIndex])) {
            LoadHistoryOfPage(PagePaths[PageSequence::PageIndex]);
            return;
        }
    }
    if (!pages.HasPage()) WarnNoPages();
}

int SaveCurrentPage(SaveFailureReport report) {
    LoadPages& pages = LoadPages::Instance();
    const char* path = PagePaths[PageSequence::PageIndex];
    NotePageSaved();
    if (pages.SaveBMP(path)) {
        // The history goes with the page it belongs to, or not at all.
        SaveHistoryOfPage(path);
        return 1;
    }
    if (pages.HasPage()) ReportFailedSave(path, GetLastError(), report);  // without a page nothing was lost
    return 0;
}

int OnNextPage(HWND window) { return MoveToLoadablePage(window, PageSequence::Forward); }
int OnPreviousPage(HWND window) { return MoveToLoadablePage(window, PageSequence::Back); }
