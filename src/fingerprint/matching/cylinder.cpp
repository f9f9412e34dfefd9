#include "fingerprint/matching/cylinder.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace gk::fingerprint {
namespace {

// The base is a square of 8 by 8 cells without the six in each corner: 40 cells with 6 directions, or 240 bits.
constexpr int kSide = 8;
constexpr int kDirections = 6;
constexpr std::array<int, kSide> kCellsInRow = {2, 4, 6, 8, 8, 6, 4, 2};

constexpr float kCellSize = 25.0F;

/// A neighbour marks the cells and the directions whose centres lie this near, in cells and in directions.
constexpr float kCellReach = 0.77F;
constexpr float kDirectionReach = 0.69F;

/// Added to the number of bits, so that two nearly empty cylinders do not seem alike by chance.
constexpr float kSparseBias = 7.7F;

/// The first bit of each cell of the square, or -1 for one outside the base.
constexpr auto kFirstBits = [] {
    std::array<std::array<int, kSide>, kSide> firstBits{};
    int next = 0;
    for (int row = 0; row < kSide; ++row) {
        const int margin = (kSide - kCellsInRow[row]) / 2;
        for (int column = 0; column < kSide; ++column) {
            const bool inside = column >= margin && column < kSide - margin;
            firstBits[row][column] = inside ? kDirections * next++ : -1;
        }
    }
    return firstBits;
}();

/// `at` is in cells from the centre of the first, `turn` the neighbour's direction relative to the cylinder's.
void Mark(Cylinder& cylinder, Vector at, Angle turn) {
    const float height = static_cast<float>(turn) * kDirections / kFullTurn;
    const int below = static_cast<int>(height);
    const auto set = [&](int bit) { cylinder.words[bit / 64] |= std::uint64_t{1} << (bit % 64); };

    const int lastRow = std::min(static_cast<int>(at.y + kCellReach), kSide - 1);
    const int lastColumn = std::min(static_cast<int>(at.x + kCellReach), kSide - 1);
    for (int row = std::max(static_cast<int>(at.y - kCellReach + 1), 0); row <= lastRow; ++row) {
        for (int column = std::max(static_cast<int>(at.x - kCellReach + 1), 0); column <= lastColumn; ++column) {
            const int firstBit = kFirstBits[row][column];
            if (firstBit < 0 || Square(column - at.x) + Square(row - at.y) > Square(kCellReach)) continue;
            if (height - below < kDirectionReach) set(firstBit + below);
            if (below + 1 - height < kDirectionReach) set(firstBit + (below + 1) % kDirections);
        }
    }
}

Feature Describe(const Minutia& centre, const std::vector<Minutia>& all) {
    constexpr float kMiddle = (kSide - 1) / 2.0F;
    const Vector axis = UnitVector(centre.direction);
    Feature feature{.minutia = centre};
    for (const Minutia& neighbour : all) {
        const Vector offset = (neighbour.Position() - centre.Position()) * (1 / kCellSize);
        if (&neighbour == &centre || offset.SquaredLength() > Square(kMiddle + kCellReach)) continue;
        Mark(feature.cylinder, offset.TurnedBack(axis) + Vector{kMiddle, kMiddle},
             neighbour.direction - centre.direction);
    }
    const int bits = feature.cylinder.CommonBits(feature.cylinder);
    feature.scale = static_cast<std::uint16_t>(kScaleUnit / std::sqrt(bits + kSparseBias));
    return feature;
}

/// The `kMaxMinutiae` clearest, in the order that they come; of equally clear ones, those that come first.
std::vector<Minutia> Clearest(const std::vector<Minutia>& minutiae) {
    std::vector<std::size_t> order(minutiae.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, std::greater{}, [&](std::size_t index) { return minutiae[index].quality; });
    order.resize(kMaxMinutiae);
    std::ranges::sort(order);
    std::vector<Minutia> clearest;
    clearest.reserve(kMaxMinutiae);
    for (const std::size_t index : order) {
        clearest.push_back(minutiae[index]);
    }
    return clearest;
}

}  // namespace

PreparedTemplate Prepare(const Template& impression) {
    // Decoding lets no more through, but a template built in code may hold any number.
    if (impression.minutiae.size() > kMaxMinutiae) {
        return Prepare({.minutiae = Clearest(impression.minutiae), .grid = impression.grid});
    }
    PreparedTemplate prepared{.grid = impression.grid};
    prepared.features.reserve(impression.minutiae.size());
    for (const Minutia& minutia : impression.minutiae) {
        prepared.features.push_back(Describe(minutia, impression.minutiae));
    }
    std::ranges::stable_sort(prepared.features, {}, [](const Feature& feature) { return feature.minutia.direction; });
    return prepared;
}

}  // namespace gk::fingerprint
