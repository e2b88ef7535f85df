/*
 * Draws every random number from one 256-bit state held in Rng(). NextBits advances it, value and
 * the Range overloads scale its output, and the shape functions build on those. The state has no
 * lock and each draw shifts all later ones, so a repeatable run needs the same seed and the same
 * order of calls.
 */
#include "Random.h"

#include <cmath>

namespace ec {

namespace {
// xoshiro256** seeded through splitmix64: fast, and the same sequence on every platform.
struct State {
    uint64_t s[4];
};

State& Rng() {
    // The state must never be all zero: NextBits only shifts, rotates and xors it, so it would
    // stay zero.
    static State state{
        {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull}};
    return state;
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

void Random::InitState(uint64_t seed) {
    uint64_t z = seed;
    for (auto& word : Rng().s) {
        z += 0x9E3779B97F4A7C15ull;
        uint64_t x = z;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        word = x ^ (x >> 31);
    }
}

uint64_t Random::NextBits() {
    auto& s = Rng().s;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    // Saved before s[1] changes below; the order of these updates defines the sequence.
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

float Random::value() {
    // 24 random bits over [0, 2^24], both ends reachable.
    uint64_t v = NextBits() % ((1ull << 24) + 1);
    return static_cast<float>(static_cast<double>(v) / static_cast<double>(1ull << 24));
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    // Also keeps the span above zero for the modulo; this path uses up no draw.
    if (max <= min)
        return min;
    // Taken in 64 bits, since max - min can overflow an int. Range(0, 6) has span 6 and gives 0 to
    // 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextBits() % span));
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        float m2 = glm::dot(v, v);
        // Points in the cube's corners are rejected because they would favour the diagonals, and
        // points near the centre because they have no dependable direction.
        if (m2 > 1e-6f && m2 <= 1.0f)
            return v / std::sqrt(m2);
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f)
            return v;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f)
            return v;
    }
}

Quaternion Random::rotationUniform() {
    // Shoemake's method: uniform over the rotation group.
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

} // namespace ec
