// What another process costs, read from /proc while it runs.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace deskdig::bench {

// Nanoseconds the process's threads have run on a CPU so far (schedstat, summed
// over the threads alive now; the programs measured keep theirs for their life).
std::int64_t CpuNanoseconds(pid_t pid);

// Times the process's main thread has gone to sleep so far, and so been woken
// (its voluntary context switches): for a program that sleeps between frames,
// one per frame. Not its runs on a CPU: those count preemptions too, as when the
// X server or picom it has just woken takes its CPU.
std::int64_t MainThreadWakeups(pid_t pid);

// Resident memory (VmRSS) in bytes; -1 when the process is gone.
std::int64_t ResidentBytes(pid_t pid);

}  // namespace deskdig::bench
