#pragma once
// How much memory the process holds, as the system reports it.

namespace ec {

// The process's peak resident memory in MiB (0 where the system does not tell).
double PeakMemoryMiB();

} // namespace ec
