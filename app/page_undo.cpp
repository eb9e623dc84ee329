/*
 * Keeps one history for the page on screen and ties it to the pixels LoadPages holds. A change is
 * recorded by comparing a copy taken beforehand with the pixels afterwards; undo and redo alter
 * those pixels in place and then share one path that sets the clean marker, notes the change for
 * autosave and redraws. Before the history is recorded to, saved or stepped through, its size must
 * match the page.
 */
#include "app/page_undo.h"

#include <ctime>

#include "app/page_autosave.h"
#include "diag/log.h"
#include "music/sound_effects.h"
#include "music/sound_numbers.h"
#include "pages/load_pages.h"
#include "pages/page_history_store.h"

namespace {

std::size_t PagePixelCount(LoadPages& pages) { return static_cast<std::size_t>(pages.Width()) * pages.Height(); }

// The page after a step back or forward: its clean marker as the change that made it left it, so
// Clear acts again on a Clear taken back, then the page at once.
void ShowPageAfterStep(HWND window) {
    LoadPages& pages = LoadPages::Instance();
    const PageHistory& history = CurrentPageHistory();
    // With 3 steps applied, step 2 is the last one in force. If that is a Clear, the page is
    // marked cleared and OnClear will do nothing; with no step applied it counts as painted, so
    // Clear works.
    if (history.Applied() > 0 && history.Step(history.Applied() - 1).kind == ChangeKind::Clear) pages.MarkCleared();
    else pages.MarkPainted();
    NotePageChanged();
    PlaySoundEffect(sounds::kClick);
    pages.DrawPicDibToWindow(window);
    SetFocus(window);
}

// A history of another page's size (or none yet) is never applied to this page.
bool HistoryFitsPage() {
    LoadPages& pages = LoadPages::Instance();
    return pages.HasPage() && CurrentPageHistory().PixelCount() == PagePixelCount(pages);
}

}  // namespace

PageHistory& CurrentPageHistory() {
    static PageHistory history;
    return history;
}

std::vector<BYTE> PagePixelsNow() {
    LoadPages& pages = LoadPages::Instance();
    if (!pages.HasPage()) return {};
    return std::vector<BYTE>(pages.m_lpDib.get(), pages.m_lpDib.get() + PagePixelCount(pages));
}

void RecordPageChange(ChangeKind kind, const std::vector<BYTE>& before) {
    LoadPages& pages = LoadPages::Instance();
    // Record gets bare pointers without a length, so both sizes are settled here.
    if (!HistoryFitsPage() || before.size() != PagePixelCount(pages)) return;
    CurrentPageHistory().Record(kind, static_cast<std::int64_t>(std::time(nullptr)), before.data(),
                                pages.m_lpDib.get());
}

void LoadHistoryOfPage(const char* path) {
    LoadPages& pages = LoadPages::Instance();
    if (!pages.HasPage()) return;
    // The former page's history is replaced outright, so an undo cannot reach back across a page
    // move.
    CurrentPageHistory() = LoadHistoryFor(path, pages.m_lpDib.get(), PagePixelCount(pages));
}

void SaveHistoryOfPage(const char* path) {
    LoadPages& pages = LoadPages::Instance();
    if (!HistoryFitsPage()) return;
    if (!SaveHistoryFor(path, CurrentPageHistory(), pages.m_lpDib.get()))
        LogMessage("PageHistory : the history of %s not saved, error %i", path, static_cast<int>(GetLastError()));
}

int OnUndo(HWND window) {
    // The fit is tested first because Undo gets only a pointer to the pixels. When there is
    // nothing to undo, the page is neither redrawn nor noted as changed.
    if (!HistoryFitsPage() || !CurrentPageHistory().Undo(LoadPages::Instance().m_lpDib.get())) return 0;
    LogMessage("MainWndProc : IDM_UNDO");
    ShowPageAfterStep(window);
    return 0;
}

int OnRedo(HWND window) {
    if (!HistoryFitsPage() || !CurrentPageHistory().Redo(LoadPages::Instance().m_lpDib.get())) return 0;
    LogMessage("MainWndProc : IDM_REDO");
    ShowPageAfterStep(window);
    return 0;
}
