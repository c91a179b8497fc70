#pragma once

#include <benchmark/benchmark.h>

namespace benchsupport {

// Runs the benchmarks the command line asks for; what a benchmark's main()
// returns.
inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
