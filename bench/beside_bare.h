// A benchmark of the program's work beside its bare loop at one size of a series: both are timed
// alternately, round by round, in the same run, on the process's CPU clock (so that a loaded
// machine's other work counts on neither side, and the helper threads of either do), and the benchmark reports each one's median
// (program_us, bare_us), their ratio (x_bare) and the machine's load over the last minute (load).
#pragma once

#include "process_cpu.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

// One round runs a piece of work as often as fills about two milliseconds, so that short work is
// timed over many runs; the rounds of both sides run as often as each other.
template <typename Program, typename Bare>
void reportBesideBare(benchmark::State& state, Program program, Bare bare, int rounds = 21)
{
    constexpr double kRoundMilliseconds = 2;
    const auto microsecondsOf = [](int runs, auto& work) {
        const double start = processCpuSeconds();
        for (int i = 0; i < runs; ++i)
            work();
        return (processCpuSeconds() - start) * 1e6 / runs;
    };
    const double once = std::max(microsecondsOf(1, program), microsecondsOf(1, bare));
    const int runs = std::max(1, static_cast<int>(kRoundMilliseconds * 1000 / std::max(once, 1e-3)));
    std::vector<double> programs, bares;
    for (auto _ : state)
        for (int i = 0; i < rounds; ++i) {
            programs.push_back(microsecondsOf(runs, program));
            bares.push_back(microsecondsOf(runs, bare));
        }
    double load = 0;
    getloadavg(&load, 1);
    state.counters["program_us"] = median(programs);
    state.counters["bare_us"] = median(bares);
    state.counters["x_bare"] = median(programs) / median(bares);
    state.counters["load"] = load;
}
