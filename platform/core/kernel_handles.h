// The objects behind kernel handles (files, mutexes), so CloseHandle can check and close any of them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace platform::core {

enum class HandleKind : std::uint32_t { File = 1, Mutex };

// Each kind of kernel object starts with this header.
struct KernelObject {
    HandleKind kind;
    explicit KernelObject(HandleKind k) : kind(k) {}
};

// Makes a handle findable, or forgets it.
void RegisterKernelObject(KernelObject* object);
void UnregisterKernelObject(KernelObject* object);
// A live object of the given kind; null for anything else (never dereferences a bad handle).
KernelObject* FindKernelObject(HANDLE handle, HandleKind kind);
// How many handles are open (for tests that look for leaks).
std::size_t LiveKernelObjectCount();

// Frees an object of one kind when CloseHandle is called on it. The closer unregisters and frees the
// object and returns whether that worked.
using HandleCloser = BOOL (*)(KernelObject* object);
void RegisterHandleCloser(HandleKind kind, HandleCloser closer);

// The last-error code for an errno value.
DWORD ErrorFromErrno(int error);

}  // namespace platform::core
