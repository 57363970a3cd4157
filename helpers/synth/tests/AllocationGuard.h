// Counts allocations made while g_forbidAllocation is set: a test sets it
// around code that must not allocate (the sound feeder) and expects none.
#pragma once

#include <atomic>

extern std::atomic<bool> g_forbidAllocation;
extern std::atomic<int> g_forbiddenAllocations;
