#include "fingerprint/matching/partner_grid.h"

#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "testkit/fingers/fingers.h"

namespace gk::fingerprint {
namespace {

PreparedTemplate Synthetic(testkit::FingerNumber finger) {
    Template decoded;
    EXPECT_EQ(DecodeTemplate(testkit::FingerTemplate(finger, 0), decoded), HXBIO_OK);
    return Prepare(decoded);
}

std::set<std::size_t> Near(const CPartnerGrid& grid, Vector at, float reach) {
    std::set<std::size_t> found;
    grid.ForEachNear(at, reach, [&](std::size_t index, const CPartnerGrid::Target&) {
        EXPECT_TRUE(found.insert(index).second) << "visited twice: " << index;
    });
    return found;
}

TEST(PartnerGridTest, VisitsEveryMinutiaWithinReachWhereverItIsAskedFrom) {
    const PreparedTemplate stored = Synthetic(4);
    const CPartnerGrid grid(stored);
    for (const float reach : {0.0F, 11.0F, 21.4F, 60.0F}) {
        for (float y = -80; y <= 560; y += 13) {
            for (float x = -80; x <= 560; x += 13) {
                const std::set<std::size_t> found = Near(grid, {x, y}, reach);
                for (std::size_t index = 0; index < stored.features.size(); ++index) {
                    const Vector offset = stored.features[index].minutia.Position() - Vector{x, y};
                    if (std::abs(offset.x) <= reach && std::abs(offset.y) <= reach) {
                        EXPECT_TRUE(found.contains(index))
                            << index << " from " << x << ", " << y << " within " << reach;
                    }
                }
            }
        }
    }
}

TEST(PartnerGridTest, AnExpectationFarOffOrNotANumberFindsNothing) {
    const CPartnerGrid grid(Synthetic(4));
    constexpr float kHuge = std::numeric_limits<float>::max();
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    for (const Vector at :
         {Vector{-kHuge, 0}, Vector{kHuge, kHuge}, Vector{notANumber, 100}, Vector{100, notANumber}}) {
        EXPECT_TRUE(Near(grid, at, 21).empty()) << at.x << ", " << at.y;
    }
    EXPECT_TRUE(Near(grid, {100, 100}, notANumber).empty());
    EXPECT_TRUE(Near(CPartnerGrid(PreparedTemplate{}), {0, 0}, 1000).empty());
}

}  // namespace
}  // namespace gk::fingerprint
