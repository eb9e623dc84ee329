/*
 * Lists the versions kept in a page's history and puts the page back to one of them. Both commands
 * load the page first and then the history that belongs to its pixels. Version 0 is the page
 * before the oldest step and version n the page after step n - 1, so a history of n steps has n +
 * 1 versions. Applied() is the version the page shows now. A restore undoes or redoes steps on the
 * loaded pixels, then saves the page and after it the history.
 */
#include "tools/pintaloo-page/page_history_commands.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "app/app.h"
#include "pages/load_pages.h"
#include "pages/page_history_store.h"
#include "platform/platform.h"

namespace {

// localtime gives null for a time it cannot represent, and strftime gives 0 when the text does not
// fit; both end in the same words instead of a broken date.
std::string TimeText(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    const std::tm* local = std::localtime(&time);
    char text[32] = {};
    if (local == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local) == 0) return Tr("a time unknown");
    return text;
}

// The Clear button's name, as the child knows it.
std::string AfterStep(const HistoryStep& step) {
    // TRANSLATORS: a line of pintaloo-page history: %s is the date and time of the change; "Clear"
    // is the Clear button's name, a fill is the colour poured into an area.
    return FillIn(step.kind == ChangeKind::Clear ? Tr("%s  after a Clear") : Tr("%s  after a fill"), {TimeText(step.time)});
}

// Kept together because the steps of the history are undone and redone on the pixels that pages
// owns.
struct LoadedPage {
    LoadPages pages;
    PageHistory history;
};

// The page and the history kept for it; false, said on err, when the page does not load.
bool LoadPageAndHistory(const char* path, LoadedPage& loaded, std::string& why, std::FILE* err) {
    loaded.pages.InitPalette();
    if (!loaded.pages.LoadCOL(path)) {
        std::fprintf(err, Tr("%s: refused: %s\n"), path, loaded.pages.RefusalReason().c_str());
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(loaded.pages.Width()) * loaded.pages.Height();
    // Trouble with the history does not fail the load: why carries the reason, and the caller
    // decides whether to mention it.
    loaded.history = LoadHistoryFor(path, loaded.pages.m_lpDib.get(), count, &why);
    return true;
}

// True while a Pintaloo of this user runs. The guard is the running copy's own marker, held for no
// longer than the look takes.
class RunningCheck {
public:
    RunningCheck() {
        const std::string name = std::string(kMainClassName) + "S" + kMutexSuffix;
        mutex_ = CreateMutexA(nullptr, FALSE, name.c_str());
        // CreateMutexA also succeeds when the name exists and tells the difference only through
        // the last error, so it is read before another call can change it.
        running_ = GetLastError() == ERROR_ALREADY_EXISTS;
    }
    ~RunningCheck() {
        if (mutex_) CloseHandle(mutex_);
    }
    // A copy would close the same handle a second time.
    RunningCheck(const RunningCheck&) = delete;
    RunningCheck& operator=(const RunningCheck&) = delete;
    bool Running() const { return running_; }

private:
    HANDLE mutex_ = nullptr;
    bool running_ = false;
};

}  // namespace

int ListPageHistory(const char* page, std::FILE* out, std::FILE* err) {
    LoadedPage loaded;
    std::string why;
    if (!LoadPageAndHistory(page, loaded, why, err)) return 1;
    const PageHistory& history = loaded.history;
    // "missing" is passed over in silence, as a page without a history file is nothing unusual.
    if (!why.empty() && why != "missing")
        std::fprintf(err, Tr("%s: its history is %s; it starts afresh\n"), page, why.c_str());
    std::fprintf(out, history.Steps() == 0 ? Tr("%s: %zu version kept\n") : Tr("%s: %zu versions kept\n"), page,
                 history.Steps() + 1);
    // With 3 steps of which 2 are applied, versions 0 to 3 are listed: 2 is marked as the page now
    // and 3 as taken back.
    for (std::size_t version = 0; version <= history.Steps(); ++version) {
        std::string line;
        if (version == 0) {
            // No step leads to version 0, so its line shows the time of the first step, the change
            // that replaced it.
            line = history.Steps() == 0
                       ? std::string(Tr("the page as saved"))
                       : FillIn(Tr("before %s  the oldest version kept"), {TimeText(history.Step(0).time)});
        } else {
            line = AfterStep(history.Step(version - 1));
        }
        // TRANSLATORS: %s is the version's line (a date and time and what changed).
        if (version == history.Applied()) line = FillIn(Tr("%s  <- the page now"), {line});
        else if (version > history.Applied()) line = FillIn(Tr("%s (taken back)"), {line});
        std::fprintf(out, "%3zu  %s\n", version, line.c_str());
    }
    return 0;
}

// Returns 2 for a text that is not a number, 1 when the page cannot be restored, and 0 when it is
// restored or already shows that version.
int RestorePageVersion(const char* page, const char* versionText, std::FILE* out, std::FILE* err) {
    char* end = nullptr;
    const unsigned long version = std::strtoul(versionText, &end, 10);
    // strtoul accepts a minus sign and wraps the value round, so a leading one is refused here.
    // "abc" leaves end at the start and "3x" leaves it at the x.
    if (end == versionText || *end != '\0' || versionText[0] == '-') {
        std::fprintf(err, Tr("%s: not a version number (see pintaloo-page history PAGE)\n"), versionText);
        return 2;
    }
    // This object lives until the function returns, so its mutex stays open through the load and
    // both saves.
    const RunningCheck running;
    if (running.Running()) {
        std::fprintf(err,
                     Tr("%s: not restored: Pintaloo is running; quit it (the door, then its button) and try again\n"),
                     page);
        return 1;
    }
    LoadedPage loaded;
    std::string why;
    if (!LoadPageAndHistory(page, loaded, why, err)) return 1;
    PageHistory& history = loaded.history;
    // Past this test the loops below can reach the version; beyond Steps() there would be no step
    // left to redo.
    if (version > history.Steps()) {
        std::fprintf(err, Tr("%s: no version %lu; the history keeps 0 to %zu\n"), page, version, history.Steps());
        return 1;
    }
    if (version == history.Applied()) {
        std::fprintf(out, Tr("%s: version %lu is the page already\n"), page, version);
        return 0;
    }
    // One of the two loops at most does work: from version 5 to 2 it is three calls of Undo, each
    // changing the loaded page's pixels in place.
    BYTE* pixels = loaded.pages.m_lpDib.get();
    while (history.Applied() > version) history.Undo(pixels);
    while (history.Applied() < version) history.Redo(pixels);
    // The last step still applied decides how the page is marked. At version 0 there is none, and
    // the page is marked as painted.
    if (history.Applied() > 0 && history.Step(history.Applied() - 1).kind == ChangeKind::Clear)
        loaded.pages.MarkCleared();
    else
        loaded.pages.MarkPainted();
    // The page is saved before its history, so when this fails the history on disk has not been
    // touched.
    if (!loaded.pages.SaveBMP(page)) {
        std::fprintf(err, Tr("%s: not written, the page is unchanged: error %lu\n"), page,
                     static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    // A failure here is reported but the status stays 0, because the page itself has been restored
    // by now.
    if (!SaveHistoryFor(page, history, pixels))
        std::fprintf(err, Tr("%s: restored, but its history could not be written; it starts afresh\n"), page);
    std::fprintf(out, Tr("%s: version %lu restored\n"), page, version);
    return 0;
}
