// The 26 pages in their fixed order: which one is current, where each one's file lies and which
// cell of the title strip names it, and the moves between them.
#pragma once
#include "platform/platform.h"

constexpr int kPageCount = 26;

// Page index i (0 to 24) is file number i + 1; index 25 is file number 0.
extern const char* const PagePaths[kPageCount];
// The band of the title strip that names each page: its file number.
extern const int TitleCells[kPageCount];

class PageSequenceBase {
public:
    virtual ~PageSequenceBase();
};

class PageSequence : public PageSequenceBase {
public:
    enum Direction { Forward = 1, Back = -1 };

    static PageSequence& Instance();
    // The first page again, and no failure shown yet. Tests only.
    static void ResetForTests();
    ~PageSequence() override;

    int Index() const { return PageIndex; }
    int TitleCell() const { return TitleCells[PageIndex]; }
    int Next();
    int Previous();

    static int PageIndex;  // 0 to 25, one value for the whole program
};

// Enters the colouring screen on the first page from the current index on that loads.
void LoadFirstLoadablePage();
// Moves at least one page in the direction, on to the first page that loads.
void StepToLoadablePage(int direction);
// Writes the current page to its file; every failure is logged. With ShowFirstFailure the first
// failure of a run is also shown in a box that says what failed, where and why; an end that must not
// wait for an answer (a signal, a logout) saves with LogOnly. 1 when written, 0 otherwise.
enum class SaveFailureReport { ShowFirstFailure, LogOnly };
int SaveCurrentPage(SaveFailureReport report = SaveFailureReport::ShowFirstFailure);
int OnNextPage(HWND window);
int OnPreviousPage(HWND window);
