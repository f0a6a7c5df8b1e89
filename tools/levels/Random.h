#pragma once
// A small seeded random source whose numbers are the same with every compiler and library.

#include <cstdint>

namespace levels {

class Random {
public:
    explicit Random(std::uint64_t seed) {
        for (auto& word : _state) word = SplitMix(seed);
    }

    // Mixes several numbers into one seed, so each board gets a stream of its own.
    static std::uint64_t Mix(std::uint64_t a, std::uint64_t b, std::uint64_t c = 0, std::uint64_t d = 0) {
        std::uint64_t s = a;
        std::uint64_t h = SplitMix(s);
        s ^= b * 0x9e3779b97f4a7c15ull;
        h ^= SplitMix(s);
        s ^= c * 0xc2b2ae3d27d4eb4full;
        h ^= SplitMix(s);
        s ^= d * 0x165667b19e3779f9ull;
        return h ^ SplitMix(s);
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(_state[1] * 5, 7) * 9;
        const std::uint64_t t = _state[1] << 17;
        _state[2] ^= _state[0];
        _state[3] ^= _state[1];
        _state[1] ^= _state[2];
        _state[0] ^= _state[3];
        _state[2] ^= t;
        _state[3] = Rotl(_state[3], 45);
        return result;
    }

    // Uniform in [0, bound), bound > 0.
    int Below(int bound) {
        const auto range = static_cast<std::uint64_t>(bound);
        const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % range);
        std::uint64_t value = Next();
        while (value >= limit) value = Next();
        return static_cast<int>(value % range);
    }

    // Uniform in [low, high].
    int Between(int low, int high) { return low + Below(high - low + 1); }

    bool Chance(int percent) { return Below(100) < percent; }

private:
    static std::uint64_t SplitMix(std::uint64_t& s) {
        std::uint64_t z = (s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t _state[4];
};

}  // namespace levels
