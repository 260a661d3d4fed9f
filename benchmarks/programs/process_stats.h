// What another process costs, read from /proc while it runs.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace deskdig::bench {

// Nanoseconds the process's threads have run on a CPU so far (schedstat, summed
// over the threads alive now; the programs measured keep theirs for their life).
std::int64_t CpuNanoseconds(pid_t pid);

// Times the process's main thread has been switched onto a CPU so far: for a
// program that sleeps between frames, one per frame.
std::int64_t MainThreadRuns(pid_t pid);

// Resident memory (VmRSS) in bytes; -1 when the process is gone.
std::int64_t ResidentBytes(pid_t pid);

}  // namespace deskdig::bench
