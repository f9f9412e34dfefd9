#pragma once

/// One impression of a finger, and the at most 400 bytes that it travels and is stored in:
///
///     8 bytes         "HxT", version, number of minutiae, then the grid's columns, rows and cell size
///     4 bytes each    minutiae, from the lowest bit: x (10), y (10), direction (8), fork (1), quality (3)
///     4 bits each     the grid's cells row by row, the low half of a byte first

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fingerprint/format/geometry.h"
#include "fingerprint/hxbio_api.h"

namespace gk::fingerprint {

inline constexpr std::size_t kMinMinutiae = 6;
inline constexpr std::size_t kMaxMinutiae = 68;
inline constexpr int kMaxCoordinate = 1023;
inline constexpr int kMaxMinutiaQuality = 7;

/// No two minutiae are closer. A heap of them would match more than its share of strangers.
inline constexpr float kMinMinutiaDistance = 4;

/// A place where a ridge ends or forks.
struct Minutia {
    std::int16_t x = 0;
    std::int16_t y = 0;
    Angle direction = 0;  ///< Towards the side that has one ridge more, so it survives when an end is seen as a fork.
    bool fork = false;
    std::uint8_t quality = 0;

    Vector Position() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    bool operator==(const Minutia&) const = default;
};

/// Where the impression has skin, and which way the ridges run there. It starts at the origin.
class COrientationGrid {
public:
    static constexpr int kMaxCells = 240;

    COrientationGrid() = default;

    /// The finest grid that covers so many pixels, without any skin.
    static COrientationGrid Covering(int width, int height);

    /// Nothing unless the shape is possible and the cells are exactly as many as it needs.
    static std::optional<COrientationGrid> FromPacked(int columns, int rows, int cellSize, ByteSpan cells);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int CellSize() const { return m_cellSize; }
    int CellCount() const { return m_columns * m_rows; }
    ByteSpan Packed() const { return {m_packed.data(), static_cast<std::size_t>(CellCount() + 1) / 2}; }

    Vector Centre(int cell) const;

    /// Nothing outside the grid.
    std::optional<int> CellAt(Vector position) const;

    /// Less than half a turn; nothing where there is no skin.
    std::optional<Angle> Orientation(int cell) const;
    std::optional<Angle> OrientationAt(Vector position) const;

    /// Marks a cell that had no skin.
    void SetOrientation(int cell, Vector alongRidges);

    bool operator==(const COrientationGrid&) const = default;

private:
    int m_columns = 0;
    int m_rows = 0;
    int m_cellSize = 1;
    std::array<std::uint8_t, kMaxCells / 2> m_packed{};
};

struct Template {
    std::vector<Minutia> minutiae;
    COrientationGrid grid;

    bool operator==(const Template&) const = default;
};

/// Takes at most `kMaxMinutiae`, all inside the grid.
Bytes EncodeTemplate(const Template& impression);

/// `HXBIO_ERROR_INVALID_DATA` or `HXBIO_ERROR_TOO_FEW_MINUTIAE` for whatever the matcher must not be given.
Result DecodeTemplate(ByteSpan bytes, Template& impression);

}  // namespace gk::fingerprint
