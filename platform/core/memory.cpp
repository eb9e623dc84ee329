// Memory blocks. A block's handle is its address, for fixed and movable blocks alike, so a caller
// that uses a fixed block's handle as a pointer works; unknown handles are refused, never freed.
#include <cstdlib>

#include "platform/core/handle_registry.h"
#include "platform/core/memory_blocks.h"
#include "platform/error.h"
#include "platform/memory.h"

namespace {

enum class BlockKind { Block };
using Blocks = platform::core::HandleRegistry<void, BlockKind>;

Blocks& TheBlocks() {
    static Blocks* blocks = new Blocks;  // blocks may be freed by static destructors
    return *blocks;
}

bool IsBlock(void* block) { return TheBlocks().Find(block, BlockKind::Block) != nullptr; }

void* Allocate(UINT flags, std::size_t bytes) {
    const std::size_t size = bytes == 0 ? 1 : bytes;
    void* block = (flags & GMEM_ZEROINIT) != 0 ? std::calloc(1, size) : std::malloc(size);
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    TheBlocks().Add(block, BlockKind::Block);
    return block;
}

// Null on success, the handle itself when it is not a block.
void* Free(void* block) {
    if (TheBlocks().Take(block, BlockKind::Block) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return block;
    }
    std::free(block);
    return nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) { return Allocate(flags, bytes); }

void* GlobalLock(HGLOBAL block) {
    if (!IsBlock(block)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return block;
}

BOOL GlobalUnlock(HGLOBAL block) {
    SetLastError(IsBlock(block) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
    return FALSE;  // no lock count is kept: the block is never moved
}

HGLOBAL GlobalFree(HGLOBAL block) { return Free(block); }

HLOCAL LocalAlloc(UINT flags, std::size_t bytes) { return Allocate(flags, bytes); }

HLOCAL LocalFree(HLOCAL block) { return Free(block); }

std::size_t platform::core::LiveMemoryBlockCount() { return TheBlocks().Count(); }
