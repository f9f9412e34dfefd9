#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "fingerprint/format/geometry.h"

namespace gk::fingerprint {

/// A rectangle of values, row by row.
template <class T>
class CPlane {
public:
    CPlane() = default;
    CPlane(int width, int height) : m_width(width), m_height(height), m_values(width * height) {}

    /// The plane of `valueAt(x, y)`.
    template <class Function>
    static CPlane Generate(int width, int height, Function valueAt) {
        CPlane plane(width, height);
        plane.ForEach([&](int x, int y) { plane(x, y) = valueAt(x, y); });
        return plane;
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<T>& Values() const { return m_values; }

    T& operator()(int x, int y) { return m_values[y * m_width + x]; }
    const T& operator()(int x, int y) const { return m_values[y * m_width + x]; }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    /// The edges continue outwards.
    const T& Clamped(int x, int y) const {
        return (*this)(std::clamp(x, 0, m_width - 1), std::clamp(y, 0, m_height - 1));
    }

    /// Between the four nearest values. Needs a plane of at least two by two.
    T Interpolated(Vector at) const {
        const float x = std::clamp(at.x, 0.0F, m_width - 1.0F);
        const float y = std::clamp(at.y, 0.0F, m_height - 1.0F);
        const int left = std::min(static_cast<int>(x), m_width - 2);
        const int top = std::min(static_cast<int>(y), m_height - 2);
        const T* above = &(*this)(left, top);
        const T* below = above + m_width;
        const T upper = above[0] + (above[1] - above[0]) * (x - left);
        const T lower = below[0] + (below[1] - below[0]) * (x - left);
        return upper + (lower - upper) * (y - top);
    }

    template <class Function>
    void ForEach(Function visit) const {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                visit(x, y);
            }
        }
    }

    /// Smoothed with a Gaussian.
    CPlane Blurred(float sigma) const {
        std::vector<float> kernel(static_cast<std::size_t>(2.5F * sigma) + 2);
        float total = -1;
        for (std::size_t offset = 0; offset < kernel.size(); ++offset) {
            kernel[offset] = std::exp(-Square(offset / sigma) / 2);
            total += 2 * kernel[offset];
        }
        for (float& weight : kernel) {
            weight /= total;
        }
        return BlurredDown(kernel).Transposed().BlurredDown(kernel).Transposed();
    }

private:
    /// Works on whole rows, which keeps the edge handling out of the inner loop.
    CPlane BlurredDown(const std::vector<float>& kernel) const {
        CPlane result(m_width, m_height);
        const int radius = static_cast<int>(kernel.size()) - 1;
        for (int y = 0; y < m_height; ++y) {
            T* target = &result(0, y);
            for (int offset = -radius; offset <= radius; ++offset) {
                const T* source = &Clamped(0, y + offset);
                const float weight = kernel[std::abs(offset)];
                for (int x = 0; x < m_width; ++x) {
                    target[x] += source[x] * weight;
                }
            }
        }
        return result;
    }

    CPlane Transposed() const {
        return Generate(m_height, m_width, [this](int x, int y) { return (*this)(y, x); });
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<T> m_values;
};

inline Vector PixelPosition(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

/// What changes slowly across a finger is kept once for each square of this many pixels.
inline constexpr int kBlockSize = 4;

/// The means of `valueAt(x, y)` over the blocks of an image.
template <class Function>
auto BlockMeans(int width, int height, Function valueAt) {
    using Value = decltype(valueAt(0, 0));
    return CPlane<Value>::Generate(width / kBlockSize, height / kBlockSize, [&](int column, int row) {
        Value sum{};
        for (int y = row * kBlockSize; y < (row + 1) * kBlockSize; ++y) {
            for (int x = column * kBlockSize; x < (column + 1) * kBlockSize; ++x) {
                sum += valueAt(x, y);
            }
        }
        return sum * (1 / Square(kBlockSize));
    });
}

/// The value that a plane of blocks has at a pixel.
template <class T>
T AtPixel(const CPlane<T>& blocks, Vector pixel) {
    constexpr float kToCentre = (kBlockSize - 1) / 2.0F;
    return blocks.Interpolated((pixel - Vector{kToCentre, kToCentre}) * (1.0F / kBlockSize));
}

}  // namespace gk::fingerprint
