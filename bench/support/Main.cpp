#include "bench/support/RunBenchmarks.h"
#include "platform/proc/ProcessStart.h"

// The main of benchmarks without windows. The process starts as the programs
// start theirs, with the heap they ask the allocator for (huge pages, freed
// memory kept), so that a figure is what an estimator gets: on a machine that
// charges for every fresh page, a benchmark on the allocator's defaults would
// measure the machine rather than the code.
int main(int argc, char** argv)
{
    proc::useLargeHeapPages(argv);
    proc::keepHeapMemory();
    return benchsupport::runBenchmarks(argc, argv);
}
