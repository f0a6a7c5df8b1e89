#pragma once
// Seedable process-wide random numbers, so tests and replays can fix the sequence.

#include <cstdint>

namespace eng {

class Random {
public:
    static void Seed(uint32_t seed);
    // Uniform in [min, max].
    static float Range(float min, float max);
    // Uniform in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Uniform in [0, 1].
    static float Value();
};

}  // namespace eng
