#include "fingerprint/extraction/skeleton.h"

#include <algorithm>
#include <array>
#include <bit>

namespace gk::fingerprint {
namespace {

/// How far a branch is followed, in pixels.
constexpr int kTraceLength = 16;

struct Pixel {
    int x;
    int y;

    Pixel operator+(Pixel other) const { return {x + other.x, y + other.y}; }
    bool operator==(const Pixel&) const = default;
};

/// Clockwise from the north, so the even ones share an edge with the centre.
constexpr std::array<Pixel, 8> kAround = {{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
constexpr int kSides = kAround.size();

/// 1 on a ridge. The outermost pixels are always 0, so every ridge pixel has all its neighbours.
using Bitmap = CPlane<std::uint8_t>;

/// One bit for each of `kAround`.
using Ring = std::uint8_t;

Ring Neighbours(const Bitmap& bitmap, Pixel centre) {
    Ring ring = 0;
    for (int side = 0; side < kSides; ++side) {
        ring |= bitmap(centre.x + kAround[side].x, centre.y + kAround[side].y) << side;
    }
    return ring;
}

/// One bit for each unbroken run of neighbours, which is one line that leaves the centre. Where a run has a choice,
/// the neighbour across an edge stands for it.
Ring Exits(Ring ring) {
    constexpr Ring kAcrossEdges = 0b01010101;
    const Ring starts = ring & ~std::rotl(ring, 1);
    const Ring movedOn = std::rotl(static_cast<Ring>(starts & ~kAcrossEdges), 1) & ring;
    return (starts & ~std::rotr(movedOn, 1)) | movedOn;
}

/// Guo and Hall's test whether a pixel can go without breaking or shortening a line. It peels one side only.
bool IsRemovable(Ring ring) {
    const auto has = [ring](int side) { return ((ring >> (side % kSides)) & 1) != 0; };
    int crossings = 0;
    int pairsAhead = 0;
    int pairsBehind = 0;
    for (int side = 0; side < kSides; side += 2) {
        crossings += !has(side) && (has(side + 1) || has(side + 2));
        pairsAhead += has(side) || has(side + 1);
        pairsBehind += has(side + 1) || has(side + 2);
    }
    const int pairs = std::min(pairsAhead, pairsBehind);
    const bool isOnPeeledSide = !(has(6) && (has(4) || has(5) || !has(7)));
    return crossings == 1 && pairs >= 2 && pairs <= 3 && isOnPeeledSide;
}

/// Peels opposite sides in turn. Returns the pixels that are left.
std::vector<Pixel> Thin(Bitmap& bitmap) {
    std::vector<Pixel> pixels;
    bitmap.ForEach([&](int x, int y) {
        if (bitmap(x, y)) pixels.push_back({x, y});
    });
    for (std::size_t before = 0; before != pixels.size();) {
        before = pixels.size();
        for (const int turn : {0, kSides / 2}) {
            const auto removed = std::partition(pixels.begin(), pixels.end(), [&](Pixel pixel) {
                return !IsRemovable(std::rotl(Neighbours(bitmap, pixel), turn));
            });
            std::for_each(removed, pixels.end(), [&](Pixel pixel) { bitmap(pixel.x, pixel.y) = 0; });
            pixels.erase(removed, pixels.end());
        }
    }
    return pixels;
}

struct Branch {
    Pixel end;
    int length;
};

Branch Follow(const Bitmap& lines, Pixel start, int side) {
    Branch branch{.end = start + kAround[side], .length = 1};
    for (; branch.length < kTraceLength; ++branch.length) {
        const Ring exits = Exits(Neighbours(lines, branch.end));
        if (std::popcount(exits) != 2) break;
        // The way back lies opposite the last step or next to that.
        constexpr Ring kBehindNorth = 0b00111000;
        const Ring onward = exits & ~std::rotl(kBehindNorth, side);
        if (onward == 0) break;
        side = std::countr_zero(onward);
        branch.end = branch.end + kAround[side];
    }
    return branch;
}

}  // namespace

std::vector<Junction> FindJunctions(const CPlane<float>& ridges) {
    auto lines = Bitmap::Generate(ridges.Width(), ridges.Height(), [&](int x, int y) {
        return ridges.Contains(x - 1, y - 1) && ridges.Contains(x + 1, y + 1) && ridges(x, y) > 0;
    });

    std::vector<Junction> junctions;
    for (const Pixel pixel : Thin(lines)) {
        const Ring exits = Exits(Neighbours(lines, pixel));
        const int count = std::popcount(exits);
        if (count != 1 && count != 3) continue;

        Junction junction{.position = PixelPosition(pixel.x, pixel.y), .fork = count == 3, .freeLength = kTraceLength};
        for (int side = 0; side < kSides; ++side) {
            if (((exits >> side) & 1) == 0) continue;
            const Branch branch = Follow(lines, pixel, side);
            junction.branches += PixelPosition(branch.end.x, branch.end.y) - junction.position;
            junction.freeLength = std::min(junction.freeLength, branch.length);
        }
        junctions.push_back(junction);
    }
    return junctions;
}

}  // namespace gk::fingerprint
