// Counts allocations a thread makes while it is marked: the test marks the
// thread that plays the feeder's part around each pull.
#pragma once

#include <atomic>

extern thread_local bool t_noAllocation;
extern std::atomic<int> g_feederAllocations;
