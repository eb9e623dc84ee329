// The tab may close: the browser's notice that the session may end, given to the program as Windows
// gives it, WM_QUERYENDSESSION on the main window, and WM_ENDSESSION with FALSE when the tab comes
// back. A closing tab gives the program no further turn, so the page sends the query from its event
// handler while the program is suspended, and the save inside it must finish before the handler
// returns: it writes into the file system without waiting for the store, which the page then starts.
#pragma once

namespace platform::web {

// Where the program gave the page its turn (Asyncify): only a wait for messages or a sleep between
// frames takes a sent message, as on Windows, where a sent message arrives while the thread waits.
enum class Suspension { None, Messages, Sleep, Store };

// Marks the program suspended in `where` while it lives.
class SuspendedIn {
public:
    explicit SuspendedIn(Suspension where);
    ~SuspendedIn();
    SuspendedIn(const SuspendedIn&) = delete;
    SuspendedIn& operator=(const SuspendedIn&) = delete;

private:
    Suspension previous_;
};

// True while the page's query runs: a save inside it must not wait for the store.
bool AnsweringSessionQuery();

}  // namespace platform::web
