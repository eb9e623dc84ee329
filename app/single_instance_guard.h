// Only one copy of the program runs: a second start brings the running one forward and ends.
#pragma once
#include "platform/types.h"

class SingleInstanceGuard {
public:
    virtual ~SingleInstanceGuard();
    bool IsFirstInstance(const char* mutexName);
    // Lets go of the marker, so the next start in this process is the first again. Tests only.
    void ReleaseForTests();

private:
    HANDLE mutex = nullptr;
};

extern SingleInstanceGuard InstanceGuard;

// The main window of the running instance, in the 4-byte area every process of the program shares.
#define SharedMainWindow (SharedInstanceData())
