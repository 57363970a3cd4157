/*
 * Backs Rand15 and SRand15 with one seed-1 generator per thread.
 */
#include "zvac/ZvRand15.h"

namespace zvac {

namespace {
thread_local ZvRand15 t_generator;
}  // namespace

int32_t Rand15() { return t_generator.Next(); }
void SRand15(uint32_t seed) { t_generator.Seed(seed); }

}  // namespace zvac
