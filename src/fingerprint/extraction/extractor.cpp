#include "fingerprint/extraction/extractor.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "fingerprint/extraction/ridge_field.h"
#include "fingerprint/extraction/ridge_filter.h"
#include "fingerprint/extraction/skeleton.h"

namespace gk::fingerprint {
namespace {

constexpr int kMinImageSide = 32;

/// Every ridge ends at the finger's outline, so junctions must lie this many pixels inside.
constexpr float kMinJunctionDepth = 7.5F;

/// A grid cell counts as skin when its centre lies this deep.
constexpr float kMinCellDepth = 8.0F;

/// Shorter branches are spurs, specks, pores and bridges.
constexpr float kMinBranchLength = 6.0F;

/// Noise makes junctions in crowds: each other one within this radius costs clarity.
constexpr float kCrowdRadius = 15.0F;
constexpr float kCrowdPenalty = 0.03F;

/// Two ends in a crowd that face each other along one line are more often the sides of a break in a ridge than two
/// true ends, so they cost more. The cosine of the largest angle between their directions and that line.
constexpr float kMinBreakAlignment = 0.6F;
constexpr float kBreakPenalty = 0.1F;

/// The clarities that become the lowest and the highest quality. Below the first, a junction is dropped.
constexpr float kMinClarity = 0.08F;
constexpr float kFullClarity = 0.37F;

/// Beyond this many, further minutiae give a stranger more chances to fall into place than they give the owner
/// evidence, and each costs time in every comparison: only the clearest are kept.
constexpr std::size_t kMaxKept = 48;
static_assert(kMaxKept <= kMaxMinutiae);

/// In blocks.
constexpr float kStrengthSigma = 2.0F;

/// An impression with this many minutiae, all clear, has a quality of 100.
constexpr std::size_t kAmpleMinutiae = 25;

struct Candidate {
    Junction junction;
    Vector direction;
    float clarity;
};

struct Bounds {
    Vector origin;
    int width;
    int height;
};

/// The middle of an image that is larger than a template can hold.
Bounds Middle(const Image& image) {
    const int width = std::min(image.width, kMaxCoordinate);
    const int height = std::min(image.height, kMaxCoordinate);
    return {.origin = {static_cast<float>((image.width - width) / 2), static_cast<float>((image.height - height) / 2)},
            .width = width,
            .height = height};
}

CPlane<float> Darkness(const Image& image) {
    const Bounds middle = Middle(image);
    const auto left = static_cast<int>(middle.origin.x);
    const auto top = static_cast<int>(middle.origin.y);
    return CPlane<float>::Generate(middle.width, middle.height,
                                   [&](int x, int y) { return -image.pixels[(top + y) * image.width + left + x]; });
}

float DistanceToFrame(const CPlane<float>& plane, Vector at) {
    return std::min({at.x, at.y, plane.Width() - 1 - at.x, plane.Height() - 1 - at.y});
}

std::vector<Candidate> FindCandidates(const CRidgeField& field) {
    const CPlane<float> ridges = FilterRidges(field);
    // Where a finger runs off the image, every ridge seems to end at the frame, and such rows of alike ends would
    // pair with each other between any two impressions that touch the frame.
    const float minFrameDistance = AlongReach();
    const auto strength = BlockMeans(ridges.Width(), ridges.Height(), [&](int x, int y) {
                              return std::abs(ridges(x, y));
                          }).Blurred(kStrengthSigma);

    std::vector<Candidate> candidates;
    for (const Junction& junction : FindJunctions(ridges)) {
        const Vector at = junction.position;
        if (field.Depth(at) < kMinJunctionDepth || DistanceToFrame(ridges, at) < minFrameDistance) continue;
        // The field gives a steadier angle than the thinned lines, which only choose between its two senses.
        const Vector along = field.Along(at);
        candidates.push_back({.junction = junction,
                              .direction = along * std::copysign(1.0F, along.Dot(junction.branches)),
                              .clarity = AtPixel(strength, at) * std::sqrt(field.Coherence(at))});
    }
    return candidates;
}

/// Whether two ends face each other across a gap, as the two sides of a break do. An end points along its ridge.
bool IsBreak(const Candidate& first, const Candidate& second, float distance) {
    if (first.junction.fork || second.junction.fork) return false;
    const Vector gap = (second.junction.position - first.junction.position) * (1 / distance);
    return first.direction.Dot(second.direction) < -kMinBreakAlignment &&
           first.direction.Dot(gap) < -kMinBreakAlignment && second.direction.Dot(gap) > kMinBreakAlignment;
}

/// What is left of a candidate's clarity among its neighbours; 0 when it is a flaw of the image.
float ClarityAmong(const std::vector<Candidate>& all, const Candidate& candidate) {
    if (candidate.junction.freeLength < kMinBranchLength) return 0;
    float clarity = candidate.clarity;
    for (const Candidate& other : all) {
        const float distance = (other.junction.position - candidate.junction.position).Length();
        if (&other == &candidate || distance > kCrowdRadius) continue;
        if (distance < kMinMinutiaDistance) return 0;
        clarity -= IsBreak(candidate, other, distance) ? kBreakPenalty : kCrowdPenalty;
    }
    return clarity;
}

/// The clearest of the true minutiae.
std::vector<Candidate> Prune(const std::vector<Candidate>& all) {
    std::vector<Candidate> kept;
    for (const Candidate& candidate : all) {
        const float clarity = ClarityAmong(all, candidate);
        if (clarity >= kMinClarity) kept.push_back({candidate.junction, candidate.direction, clarity});
    }
    std::ranges::stable_sort(kept, std::greater(), &Candidate::clarity);
    kept.resize(std::min(kept.size(), kMaxKept));
    return kept;
}

/// Needs a field with some skin.
Bounds SkinBounds(const CRidgeField& field) {
    int left = kMaxCoordinate;
    int top = kMaxCoordinate;
    int right = 0;
    int bottom = 0;
    field.Normalised().ForEach([&](int x, int y) {
        if (field.Depth(PixelPosition(x, y)) < std::min(kMinCellDepth, kMinJunctionDepth)) return;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    });
    return {.origin = PixelPosition(left, top), .width = right - left + 1, .height = bottom - top + 1};
}

COrientationGrid SampleOrientations(const CRidgeField& field, const Bounds& bounds) {
    COrientationGrid grid = COrientationGrid::Covering(bounds.width, bounds.height);
    for (int cell = 0; cell < grid.CellCount(); ++cell) {
        const Vector at = bounds.origin + grid.Centre(cell);
        if (field.Depth(at) >= kMinCellDepth) grid.SetOrientation(cell, field.Along(at));
    }
    return grid;
}

Minutia ToMinutia(const Candidate& candidate, Vector origin) {
    const Vector at = candidate.junction.position - origin;
    const float share = std::min((candidate.clarity - kMinClarity) / (kFullClarity - kMinClarity), 1.0F);
    return {.x = static_cast<std::int16_t>(at.x),
            .y = static_cast<std::int16_t>(at.y),
            .direction = ToAngle(candidate.direction),
            .fork = candidate.junction.fork,
            .quality = static_cast<std::uint8_t>(std::lround(share * kMaxMinutiaQuality))};
}

int OverallQuality(const std::vector<Minutia>& minutiae) {
    std::size_t sum = 0;
    for (const Minutia& minutia : minutiae) {
        sum += minutia.quality;
    }
    return static_cast<int>(100 * sum / (kMaxMinutiaQuality * std::max(minutiae.size(), kAmpleMinutiae)));
}

}  // namespace

Extraction Extract(const Image& image) {
    if (image.width < kMinImageSide || image.height < kMinImageSide) return {};
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) return {};

    const CRidgeField field(Darkness(image));
    const std::vector<Candidate> candidates = Prune(FindCandidates(field));
    if (candidates.empty()) return {};

    const Bounds bounds = SkinBounds(field);
    Template impression{.grid = SampleOrientations(field, bounds)};
    for (const Candidate& candidate : candidates) {
        impression.minutiae.push_back(ToMinutia(candidate, bounds.origin));
    }
    return {.impression = impression,
            .quality = OverallQuality(impression.minutiae),
            .origin = Middle(image).origin + bounds.origin};
}

}  // namespace gk::fingerprint
