// Pushing other programs' memory out before a recording starts: memory is filled for a while,
// then given back. Runs on its caller's thread, which it blocks for up to the time limit.
#pragma once

#include <cstddef>
#include <functional>

// The memory a purge always leaves to the system: 10 % of the machine's memory, at least 256 MB
// (256 MB as well when the machine's memory is not known).
double MEMORY_Purge_Floor_MB(double totalMB);

// Allocates and touches blocks of 10 MB (at most 100,000) until the seconds have passed, an
// allocation fails, or one more block would take the memory the system can still give out below
// the floor; then frees them all. A limit of 0 still takes one block when the floor allows.
// availableMB reads that memory before each block (the system's when not given; a negative
// reading takes nothing more) and totalMB is the machine's memory. Answers the blocks held.
std::size_t MEMORY_Purge(double seconds);
std::size_t MEMORY_Purge(double seconds, const std::function<double()>& availableMB, double totalMB);
