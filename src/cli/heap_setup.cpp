// A conversion builds and frees one document tree per page, and a large page's
// tree takes tens of megabytes. Two things made that memory cost more than the
// parse itself:
// - glibc gave the freed top of the heap back after each page, and the next
//   page touched it in anew;
// - every 4 KB page of new memory costs the kernel a fault of its own (7,500
//   faults, half the time, for `html` on a 4 MB page on a virtual machine).
// So the heap is reserved once, up front, kept for the life of the process,
// and marked for transparent huge pages, which the kernel fills 2 MB at a time.
// The reservation is address space only: memory is taken as it is touched.
// Large blocks (a page's text) come from the same heap instead of a mapping
// of their own, so they too are filled in huge pages and reused.
#include "cli/heap_setup.h"

#include <cstdint>
#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace moxal::cli {

void prepare_heap() {
#if defined(__GLIBC__) && defined(__linux__)
    constexpr int kReserve = 256 << 20;
    constexpr int kGrowth = 64 << 20;
    constexpr std::uintptr_t kHugePage = 2 << 20;
    constexpr std::size_t kProbe = 1 << 20;
    mallopt(M_TRIM_THRESHOLD, 2 * kReserve);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // glibc's upper bound
    // A block larger than what is left of the heap (static initialisers have
    // used a little) makes glibc extend it by the block and the reservation.
    mallopt(M_TOP_PAD, kReserve);
    void* probe = std::malloc(kProbe);
    // Later growth, if any, in smaller steps: glibc asks for the padding with
    // every extension and fails the allocation when the address space is
    // limited (ulimit -v) and the padding does not fit. So does the probe,
    // harmlessly: the heap then simply grows as needed.
    mallopt(M_TOP_PAD, kGrowth);
    const auto begin = reinterpret_cast<std::uintptr_t>(probe);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Only when the heap is the one contiguous break area just extended (glibc
    // falls back to mappings when the break cannot move).
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    if (probe != nullptr && begin < end && end - begin <= kProbe + 2 * std::uintptr_t{kReserve} &&
        first < end) {
        // Advice only: a kernel without transparent huge pages refuses it and
        // the heap works as before.
        (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
    std::free(probe);
#endif
}

}  // namespace moxal::cli
