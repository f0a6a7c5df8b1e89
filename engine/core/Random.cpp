/*
 * Draws every number from one generator, made on first use with a fixed seed, so an unseeded run
 * repeats its sequence too.
 */
#include "engine/core/Random.h"

#include <random>

namespace eng {
namespace {
std::mt19937& Engine() {
    static std::mt19937 engine(20261223u);
    return engine;
}
}  // namespace

void Random::Seed(uint32_t seed) {
    Engine().seed(seed);
}

float Random::Value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends: Range(0, 3) draws 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

}  // namespace eng
