#pragma once
// Memory for secrets: pages that a core dump leaves out (MADV_DONTDUMP), and
// blocks overwritten before they are handed back. Small blocks share pages of
// their size class; large ones have pages of their own.

#include <cstddef>

namespace platform::crypto {

// Never null: throws std::bad_alloc when no pages can be had.
void* AllocateSecretMemory(std::size_t size);
// Wipes the block and takes it back; size as it was asked for.
void FreeSecretMemory(void* block, std::size_t size);

namespace testing {
// Whether the memory at address lies in pages that core dumps leave out.
bool LeftOutOfDumps(const void* address);
}  // namespace testing

}  // namespace platform::crypto
