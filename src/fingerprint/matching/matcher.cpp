#include "fingerprint/matching/matcher.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <span>
#include <utility>
#include <vector>

#ifdef __x86_64__
#include <immintrin.h>
#endif

#include "fingerprint/matching/pairing.h"
#include "fingerprint/matching/score.h"

namespace gk::fingerprint {
namespace {

/// So many of the most similar pairs vote on the alignment.
constexpr std::size_t kMaxVoters = 20;

/// So many different alignments are grown and scored.
constexpr int kMaxAttempts = 2;

// Two pairs agree when they imply the same turn, in `Angle` steps, and the same shift: in pixels, and more for each
// pixel between them.
constexpr int kTurnTolerance = 14;
constexpr float kShiftTolerance = 6.1F;
constexpr float kShiftToleranceGrowth = 0.15F;

/// A search grows only an alignment that has this share of the votes. Unlike a fixed amount, a share suits impressions
/// with few minutiae and with many.
constexpr float kMinSearchShare = 0.38F;

/// Room for every voter's turn; they are compared sixteen to an instruction.
constexpr std::size_t kTurnLanes = 32;
static_assert(kMaxVoters <= kTurnLanes);

// A search first lets every other stored feature vote, so many of the most similar of them, and gives up when no
// alignment has this share of their votes: most strangers end there, at half the cost of the likenesses and a quarter
// of that of the vote. The others go on to the full vote as if the first had not been.
constexpr std::size_t kFirstVoters = 10;
constexpr float kMinFirstShare = 0.3F;

/// A pair of alike features, and the alignment that it implies.
struct Voter {
    float similarity;
    Pair pair;
    Vector inProbe;
    Vector inStored;
    Angle turn;
    Vector rotation;

    float support = 0;  ///< The similarities of the voters that agree with this one, and its own.
    std::bitset<kMaxVoters> allies;
};

/// The voters fill the front of `voters`, which the result spans.
std::span<Voter> MakeVoters(const PreparedTemplate& probe, const PreparedTemplate& stored,
                            std::span<const Likeness> likenesses, std::array<Voter, kMaxVoters>& voters) {
    for (std::size_t index = 0; index < likenesses.size(); ++index) {
        const Likeness& likeness = likenesses[index];
        const Minutia& from = probe.features[likeness.probe].minutia;
        const Minutia& to = stored.features[likeness.stored].minutia;
        const Angle turn = to.direction - from.direction;
        voters[index] = {.similarity = likeness.similarity,
                         .pair = {.probe = likeness.probe, .stored = likeness.stored},
                         .inProbe = from.Position(),
                         .inStored = to.Position(),
                         .turn = turn,
                         .rotation = UnitVector(turn)};
    }
    return std::span(voters).first(likenesses.size());
}

/// For two voters whose turns agree.
bool Agree(const Voter& first, const Voter& second) {
    if (first.pair.probe == second.pair.probe) return false;
    const Vector inProbe = second.inProbe - first.inProbe;
    const Vector error = inProbe.Turned((first.rotation + second.rotation) * 0.5F) - (second.inStored - first.inStored);
    return error.SquaredLength() < Square(kShiftTolerance) + Square(kShiftToleranceGrowth) * inProbe.SquaredLength();
}

/// The voters after `first` whose turn is near its own, as bits. Most pairs of voters differ in their turn, which is
/// cheap to tell for all of them at once; only the others are compared in full.
std::uint32_t NearInTurn(const std::array<Angle, kTurnLanes>& turns, std::size_t first, std::size_t count) {
    // A turn within the tolerance either way is one that the tolerance, added, brings to at most twice the tolerance.
    constexpr auto kTolerance = static_cast<Angle>(kTurnTolerance);
    std::uint32_t near = 0;
#ifdef __x86_64__
    const __m128i shift = _mm_set1_epi8(static_cast<char>(kTolerance - turns[first]));
    const __m128i limit = _mm_set1_epi8(static_cast<char>(2 * kTolerance));
    for (std::size_t lane = 0; lane < kTurnLanes; lane += 16) {
        const auto* at = reinterpret_cast<const __m128i*>(turns.data() + lane);
        const __m128i apart = _mm_add_epi8(_mm_loadu_si128(at), shift);
        const __m128i isNear = _mm_cmpeq_epi8(_mm_min_epu8(apart, limit), apart);
        near |= static_cast<std::uint32_t>(_mm_movemask_epi8(isNear)) << lane;
    }
#else
    for (std::size_t second = 0; second < count; ++second) {
        near |= std::uint32_t{static_cast<Angle>(turns[second] - turns[first] + kTolerance) <= 2 * kTolerance}
                << second;
    }
#endif
    return near & ~((std::uint32_t{2} << first) - 1) & ((std::uint32_t{1} << count) - 1);
}

void CountVotes(std::span<Voter> voters) {
    std::array<Angle, kTurnLanes> turns{};
    for (std::size_t index = 0; index < voters.size(); ++index) {
        turns[index] = voters[index].turn;
    }
    for (std::size_t first = 0; first < voters.size(); ++first) {
        voters[first].support += voters[first].similarity;
        voters[first].allies[first] = true;
        for (std::uint32_t near = NearInTurn(turns, first, voters.size()); near != 0; near &= near - 1) {
            const auto second = static_cast<std::size_t>(__builtin_ctz(near));
            if (!Agree(voters[first], voters[second])) continue;
            voters[first].support += voters[second].similarity;
            voters[second].support += voters[first].similarity;
            voters[first].allies[second] = true;
            voters[second].allies[first] = true;
        }
    }
}

float TotalSimilarity(std::span<const Voter> voters) {
    float total = 0;
    for (const Voter& voter : voters) {
        total += voter.similarity;
    }
    return total;
}

/// The pairs of the leader and its allies, none of which may lead again.
std::vector<Pair> TakeSeeds(std::span<Voter> voters, const Voter& leader) {
    std::vector<Pair> seeds;
    for (std::size_t index = 0; index < voters.size(); ++index) {
        if (!leader.allies[index]) continue;
        seeds.push_back(voters[index].pair);
        voters[index].support = 0;
    }
    return seeds;
}

/// Whether one alignment has more than the share of the votes of these pairs.
bool HasLeader(const PreparedTemplate& probe, const PreparedTemplate& stored, std::span<const Likeness> likenesses,
               float share) {
    std::array<Voter, kMaxVoters> storage;
    const std::span<Voter> voters = MakeVoters(probe, stored, likenesses, storage);
    if (voters.empty()) return false;
    CountVotes(voters);
    return std::ranges::max_element(voters, {}, &Voter::support)->support > share * TotalSimilarity(voters);
}

}  // namespace

CMatcher::CMatcher(const Template& probe) : CMatcher(Prepare(probe)) {}

CMatcher::CMatcher(PreparedTemplate probe) : m_probe(std::move(probe)), m_likenesses(m_probe) {}

float CMatcher::Score(const PreparedTemplate& stored, Effort effort) const {
    return Compare(stored, effort, nullptr);
}

Pairing CMatcher::BestPairing(const PreparedTemplate& stored) const {
    Pairing best;
    Compare(stored, Effort::Thorough, &best);
    return best;
}

float CMatcher::Compare(const PreparedTemplate& stored, Effort effort, Pairing* bestPairing) const {
    std::array<Likeness, kMaxMinutiae> likenesses;
    CLikenessFinder::ColumnBests ofProbe{};
    std::size_t count = 0;
    if (effort == Effort::RejectEarly) {
        count = m_likenesses.Collect(stored, {.first = 0, .step = 2}, likenesses, ofProbe);
        const std::span<const Likeness> first = KeepBest(std::span(likenesses).first(count), kFirstVoters);
        if (!HasLeader(m_probe, stored, first, kMinFirstShare)) return 0;
        count += m_likenesses.Collect(stored, {.first = 1, .step = 2}, std::span(likenesses).subspan(count), ofProbe);
    } else {
        count = m_likenesses.Collect(stored, {}, likenesses, ofProbe);
    }
    const BestLikenesses bests = m_likenesses.Bests(std::span(likenesses).first(count), ofProbe);
    std::array<Voter, kMaxVoters> storage;
    const std::span<Voter> voters =
        MakeVoters(m_probe, stored, KeepBest(std::span(likenesses).first(count), kMaxVoters), storage);
    if (voters.empty()) return 0;
    CountVotes(voters);

    const float minSupport = effort == Effort::RejectEarly ? kMinSearchShare * TotalSimilarity(voters) : 0;
    float best = 0;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const Voter& leader = *std::ranges::max_element(voters, {}, &Voter::support);
        if (leader.support <= minSupport) break;
        Pairing pairing = GrowPairing(m_probe, stored, TakeSeeds(voters, leader));
        const float score = ScorePairing(m_probe, stored, pairing, bests);
        if (bestPairing != nullptr && (attempt == 0 || score > best)) *bestPairing = std::move(pairing);
        best = std::max(best, score);
    }
    return best;
}

}  // namespace gk::fingerprint
