#pragma once

namespace proc {

// The environment variable through which the C library takes its tunables.
inline constexpr char TunablesVariable[] = "GLIBC_TUNABLES";
// What the programs ask of the C library's allocator: heap memory backed by
// transparent huge pages.
inline constexpr char LargePagesTunable[] = "glibc.malloc.hugetlb=1";

// The value GLIBC_TUNABLES should have for a program that asks for large
// heap pages, given its current value (null when unset); null when it
// already asks for them and nothing has to change.
[[nodiscard]] const char* tunablesWithLargePages(const char* current, char* buffer, int size);

// Called first thing in main(): when the allocator has not been told yet,
// starts the program over in the same process with the tunable set. A design
// document of thousands of sheets is hundreds of thousands of small strings,
// and on virtual machines that trap every first touch of a 4 KiB page,
// filling fresh heap page by page costs seconds; huge pages make it a few
// hundred faults. Returns when the tunable is already in place, or when the
// restart is not possible (the program then simply runs with small pages).
void useLargeHeapPages(char** argv);

// Called in main() after useLargeHeapPages: the allocator keeps the heap it
// has grown, up to a quarter of a gigabyte left free at its top, instead of
// handing the top back to the system at every large free, and takes blocks
// of up to 32 MB from that heap rather than mapping each one on its own. A
// whole copy of a design document, its print or its recalculation frees what
// it took; handed back, the next one takes it fresh, and fresh memory is what
// a virtual machine charges for most (each page cleared, on some also backed
// again by the host): copying 4,000 sheets took 0.5 to 1 s that way against
// about 0.1 s in memory the process kept. The process stays at the size of
// its largest work, as desktop programs commonly do.
void keepHeapMemory();

} // namespace proc
