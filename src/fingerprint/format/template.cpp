#include "fingerprint/format/template.h"

#include <algorithm>
#include <utility>

namespace gk::fingerprint {
namespace {

constexpr std::array<std::uint8_t, 4> kSignature = {'H', 'x', 'T', 1};

struct Header {
    std::array<std::uint8_t, 4> signature = kSignature;
    std::uint8_t minutiaCount = 0;
    std::uint8_t columns = 0;
    std::uint8_t rows = 0;
    std::uint8_t cellSize = 0;
};

struct PackedMinutia {
    std::uint32_t x : 10;
    std::uint32_t y : 10;
    std::uint32_t direction : 8;
    std::uint32_t fork : 1;
    std::uint32_t quality : 3;
};

static_assert(sizeof(Header) + kMaxMinutiae * sizeof(PackedMinutia) + COrientationGrid::kMaxCells / 2 ==
              kMaxTemplateSize);

constexpr int kMinCellSize = 12;
constexpr int kMaxCellSize = 80;

/// A cell holds 0 for no skin, or 1 more than its orientation in these steps of a half turn.
constexpr int kOrientationSteps = 15;
constexpr int kCellBits = 4;
constexpr int kCellMask = 0xF;

bool HasRoomFor(const Template& impression, const Minutia& minutia) {
    return impression.grid.CellAt(minutia.Position()) &&
           std::ranges::none_of(impression.minutiae, [&](const Minutia& other) {
               return (other.Position() - minutia.Position()).SquaredLength() < Square(kMinMinutiaDistance);
           });
}

/// An impression that denied having skin would escape every penalty of the matcher.
bool LiesOnSkin(const Template& impression) {
    const auto onSkin = std::ranges::count_if(impression.minutiae, [&](const Minutia& minutia) {
        return impression.grid.OrientationAt(minutia.Position()).has_value();
    });
    return 2 * onSkin >= std::ssize(impression.minutiae);
}

}  // namespace

COrientationGrid COrientationGrid::Covering(int width, int height) {
    COrientationGrid grid;
    for (grid.m_cellSize = kMinCellSize;; ++grid.m_cellSize) {
        grid.m_columns = (width + grid.m_cellSize - 1) / grid.m_cellSize;
        grid.m_rows = (height + grid.m_cellSize - 1) / grid.m_cellSize;
        if (grid.CellCount() <= kMaxCells) return grid;
    }
}

std::optional<COrientationGrid> COrientationGrid::FromPacked(int columns, int rows, int cellSize, ByteSpan cells) {
    COrientationGrid grid;
    grid.m_columns = columns;
    grid.m_rows = rows;
    grid.m_cellSize = cellSize;
    if (cellSize < kMinCellSize || cellSize > kMaxCellSize || grid.CellCount() > kMaxCells) return std::nullopt;
    if (cells.size() != grid.Packed().size()) return std::nullopt;
    std::ranges::copy(cells, grid.m_packed.begin());
    return grid;
}

Vector COrientationGrid::Centre(int cell) const {
    const int column = cell % m_columns;
    const int row = cell / m_columns;
    return Vector{column + 0.5F, row + 0.5F} * m_cellSize;
}

std::optional<int> COrientationGrid::CellAt(Vector position) const {
    const float column = position.x / m_cellSize;
    const float row = position.y / m_cellSize;
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return std::nullopt;
    return static_cast<int>(row) * m_columns + static_cast<int>(column);
}

std::optional<Angle> COrientationGrid::Orientation(int cell) const {
    const int value = (m_packed[cell / 2] >> (cell % 2 * kCellBits)) & kCellMask;
    if (value == 0) return std::nullopt;
    return ((value - 1) * kHalfTurn + kOrientationSteps / 2) / kOrientationSteps;
}

std::optional<Angle> COrientationGrid::OrientationAt(Vector position) const {
    const std::optional<int> cell = CellAt(position);
    return cell ? Orientation(*cell) : std::nullopt;
}

void COrientationGrid::SetOrientation(int cell, Vector alongRidges) {
    const long step = std::lround((alongRidges.Radians() / kPi + 1) * kOrientationSteps) % kOrientationSteps;
    m_packed[cell / 2] |= (step + 1) << (cell % 2 * kCellBits);
}

Bytes EncodeTemplate(const Template& impression) {
    const COrientationGrid& grid = impression.grid;
    const Header header{.minutiaCount = static_cast<std::uint8_t>(impression.minutiae.size()),
                        .columns = static_cast<std::uint8_t>(grid.Columns()),
                        .rows = static_cast<std::uint8_t>(grid.Rows()),
                        .cellSize = static_cast<std::uint8_t>(grid.CellSize())};
    Bytes bytes(AsBytes(header).begin(), AsBytes(header).end());
    for (const Minutia& minutia : impression.minutiae) {
        Append(bytes, AsBytes(PackedMinutia{.x = static_cast<std::uint32_t>(minutia.x),
                                            .y = static_cast<std::uint32_t>(minutia.y),
                                            .direction = minutia.direction,
                                            .fork = minutia.fork,
                                            .quality = minutia.quality}));
    }
    Append(bytes, grid.Packed());
    return bytes;
}

Result DecodeTemplate(ByteSpan bytes, Template& impression) {
    const std::optional<Header> header = ReadRecord<Header>(bytes);
    if (!header || header->signature != kSignature || header->minutiaCount > kMaxMinutiae) {
        return HXBIO_ERROR_INVALID_DATA;
    }
    const std::size_t gridOffset = sizeof(Header) + header->minutiaCount * sizeof(PackedMinutia);
    if (bytes.size() < gridOffset) return HXBIO_ERROR_INVALID_DATA;
    const auto grid =
        COrientationGrid::FromPacked(header->columns, header->rows, header->cellSize, bytes.subspan(gridOffset));
    if (!grid) return HXBIO_ERROR_INVALID_DATA;

    Template decoded{.grid = *grid};
    decoded.minutiae.reserve(header->minutiaCount);
    for (std::size_t offset = sizeof(Header); offset < gridOffset; offset += sizeof(PackedMinutia)) {
        const auto packed = ReadPaddedRecord<PackedMinutia>(bytes.subspan(offset));
        const Minutia minutia{.x = static_cast<std::int16_t>(packed.x),
                              .y = static_cast<std::int16_t>(packed.y),
                              .direction = static_cast<Angle>(packed.direction),
                              .fork = packed.fork != 0,
                              .quality = static_cast<std::uint8_t>(packed.quality)};
        if (!HasRoomFor(decoded, minutia)) return HXBIO_ERROR_INVALID_DATA;
        decoded.minutiae.push_back(minutia);
    }
    if (decoded.minutiae.size() < kMinMinutiae) return HXBIO_ERROR_TOO_FEW_MINUTIAE;
    if (!LiesOnSkin(decoded)) return HXBIO_ERROR_INVALID_DATA;
    impression = std::move(decoded);
    return HXBIO_OK;
}

}  // namespace gk::fingerprint
