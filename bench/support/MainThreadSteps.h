#pragma once

#include <QtGlobal>

namespace benchmark {
class State;
}

// How long the main thread spends on each event it handles: the benchmarks' application measures every
// outermost delivery (an input event, a timer, a queued call, a paint), so a benchmark can tell the longest
// time the interface could not answer.
namespace MainThreadSteps {

// Forgets the steps measured so far.
void reset();
// The longest outermost delivery since the last reset, in nanoseconds.
qint64 longestNanos();
// The same in the main thread's own processor time, which does not count the time other processes held the
// processor while the step ran.
qint64 longestCpuNanos();
// The calling thread's processor time so far.
qint64 threadCpuNanos();
// How many outermost deliveries took longer than one frame at 60 Hz (16 ms of wall time).
qint64 overFrameCount();
// How many outermost deliveries were measured since the last reset.
qint64 count();
// Reports the figures above as the benchmark's counters: longest_step_ms, longest_step_cpu_ms,
// steps_over_16ms and steps.
void report(benchmark::State& state);

}  // namespace MainThreadSteps
