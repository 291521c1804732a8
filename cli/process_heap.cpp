// The command line's heap. A check allocates and frees many period-sized
// buffers, about a megabyte at its largest, and on a virtual machine each
// page the process touches for the first time costs a page fault of tens of
// microseconds: some 250 of them were a tenth of a check. Two things help:
//  - glibc keeps freed blocks in the process instead of giving the larger
//    ones back to the kernel (whose next use would fault every page again);
//  - the first megabytes of the heap are asked for as transparent huge
//    pages, so that the kernel maps (and clears) 2 MiB at one fault.
// Both only change where memory comes from; where the kernel gives no huge
// pages the heap is the usual one.

#include "process_heap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib> // (glibc's version macros)

#if defined(__GLIBC__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__) &&                  \
    !defined(__SANITIZE_THREAD__)
#if __GLIBC_PREREQ(2, 33) // mallinfo2
#define AMPSUPPLY_HUGE_PAGE_HEAP 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif
#endif

namespace ampsupply::cli {

#ifdef AMPSUPPLY_HUGE_PAGE_HEAP

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
constexpr std::size_t kHugeArena = std::size_t{4} << 20;
constexpr std::size_t kChunkHeader = 2 * sizeof(std::size_t); // glibc's, before each block

// Keeps the block that moves the heap's free end to a huge-page boundary
// (volatile: a block nobody reads may otherwise not be allocated at all).
void* volatile gAlignment = nullptr;

} // namespace

void PrepareProcessHeap() {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // One arena for every thread: a check's second thread then takes its
    // blocks from this heap too instead of faulting in an arena of its own
    // (it allocates little, so the shared lock costs nothing).
    mallopt(M_ARENA_MAX, 1);
    // The heap's free end ("top") starts its unused size below the break.
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0)) - mallinfo2().keepcost;
    const std::uintptr_t boundary = (top + kHugePage - 1) & ~(kHugePage - 1);
    // A block up to the boundary (touched at its header only), so that the
    // next block begins on it; then the arena taken, marked and given back
    // to the heap's free end untouched: the kernel must not have mapped a
    // small page inside it, or it maps small pages there ever after.
    if (boundary - top > 4 * kChunkHeader)
        gAlignment = malloc(boundary - top - kChunkHeader - sizeof(std::size_t));
    void* arena = malloc(kHugeArena);
    if (!arena)
        return;
    // (the first whole huge page at or after the arena's header)
    const auto begin =
        (reinterpret_cast<std::uintptr_t>(arena) - kChunkHeader + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(arena) + kHugeArena) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    free(arena);
}

#else

void PrepareProcessHeap() {}

#endif

} // namespace ampsupply::cli
