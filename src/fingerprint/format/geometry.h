#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

namespace gk::fingerprint {

inline constexpr float kPi = std::numbers::pi_v<float>;

constexpr float Square(float value) {
    return value * value;
}

/// A position or a displacement in pixels; y grows downwards. As in complex numbers, a unit vector is also a rotation.
struct Vector {
    float x = 0;
    float y = 0;

    Vector operator+(Vector other) const { return {x + other.x, y + other.y}; }
    Vector operator-(Vector other) const { return {x - other.x, y - other.y}; }
    Vector operator*(float factor) const { return {x * factor, y * factor}; }
    Vector& operator+=(Vector other) { return *this = *this + other; }

    float Dot(Vector other) const { return x * other.x + y * other.y; }
    float SquaredLength() const { return Dot(*this); }
    float Length() const { return std::sqrt(SquaredLength()); }
    float Radians() const { return std::atan2(y, x); }

    Vector Perpendicular() const { return {-y, x}; }
    Vector Turned(Vector by) const { return {x * by.x - y * by.y, x * by.y + y * by.x}; }
    Vector TurnedBack(Vector by) const { return Turned({by.x, -by.y}); }

    static Vector FromRadians(float radians) { return {std::cos(radians), std::sin(radians)}; }
};

/// A direction in 256ths of a turn, so that arithmetic wraps by itself.
using Angle = std::uint8_t;

inline constexpr int kFullTurn = 256;
inline constexpr int kHalfTurn = kFullTurn / 2;

inline Angle ToAngle(Vector direction) {
    return static_cast<Angle>(std::lround(direction.Radians() * kHalfTurn / kPi));
}

Vector UnitVector(Angle angle);

/// The shorter way from one direction to another, 0 to `kHalfTurn`.
inline int AngleBetween(int first, int second) {
    return std::abs(static_cast<std::int8_t>(first - second));
}

/// The same for lines, which have no front and back: at most a quarter turn.
inline int AngleBetweenLines(int first, int second) {
    return AngleBetween(2 * first, 2 * second) / 2;
}

}  // namespace gk::fingerprint
