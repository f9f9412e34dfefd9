#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "fingerprint/extraction/extractor.h"
#include "fingerprint/extraction/plane.h"
#include "fingerprint/matching/matcher.h"
#include "fingerprint/matching/score.h"
#include "fingerprint/matching/search_index.h"
#include "fingerprint/matching/thresholds.h"
#include "testkit/fingers/fingers.h"

namespace gk::fingerprint {
namespace {

Template Decoded(const Bytes& bytes) {
    Template impression;
    EXPECT_EQ(DecodeTemplate(bytes, impression), HXBIO_OK);
    return impression;
}

Template Synthetic(testkit::FingerNumber finger, int impression) {
    return Decoded(testkit::FingerTemplate(finger, impression));
}

float Score(const Template& probe, const Template& stored, Effort effort = Effort::Thorough) {
    return CMatcher(probe).Score(Prepare(stored), effort);
}

/// A square image of the grey that `greyAt` gives for each offset from the middle.
Image Draw(int side, const std::function<float(Vector)>& greyAt) {
    Image image{.width = side, .height = side};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.pixels.push_back(static_cast<std::uint8_t>(greyAt(PixelPosition(x - side / 2, y - side / 2))));
        }
    }
    return image;
}

TEST(RecognitionTest, AFingerIsKnownHoweverItLiesAndWhateverTheSensor) {
    const Image original = testkit::FingerImage(1);
    const auto plane = CPlane<float>::Generate(original.width, original.height,
                                               [&](int x, int y) { return original.pixels[y * original.width + x]; });
    const auto grey = [&](Vector at) {
        return plane.Interpolated(at + PixelPosition(original.width / 2, original.height / 2));
    };
    const std::pair<const char*, std::function<float(Vector)>> cases[] = {
        {"turned left", [&](Vector at) { return grey(at.Turned(Vector::FromRadians(0.95F))); }},
        {"turned right", [&](Vector at) { return grey(at.Turned(Vector::FromRadians(-0.95F))); }},
        {"partly off the glass",
         [&](Vector at) {
             return grey(at + Vector{70, 110});
         }},
        {"stretched",
         [&](Vector at) {
             return grey(at + Vector{at.y * at.y / 1200, at.y * 0.07F});
         }},
        {"faint and dark", [&](Vector at) { return 30 + grey(at) / 8; }},
        {"scratched across its ridges",
         [&](Vector at) {
             constexpr float kScratchWidth = 3;
             constexpr float kScratchSpacing = 25;
             return std::fmod(std::abs(at.x * 0.6F + at.y * 0.8F), kScratchSpacing) < kScratchWidth ? 230 : grey(at);
         }},
        {"unevenly lit", [&](Vector at) { return grey(at) * (0.6F + at.x / 500); }},
    };
    const Template owner = Decoded(EncodeTemplate(Extract(original).impression));
    for (const auto& [name, greyAt] : cases) {
        const Template probe = Decoded(EncodeTemplate(Extract(Draw(340, greyAt)).impression));
        EXPECT_GE(Score(probe, owner, Effort::RejectEarly), Threshold(kHighestSecurityLevel, 1)) << name;
        EXPECT_LT(Score(probe, Synthetic(2, 0)), Threshold(kLowestSecurityLevel, 1)) << name;
    }
}

TEST(RecognitionTest, AnImageWithoutAFingerGivesNoTemplate) {
    std::mt19937 random(1);
    const std::pair<const char*, Image> cases[] = {
        {"empty", {}},
        {"tiny", Draw(8, [](Vector at) { return 100 + at.x; })},
        {"fewer pixels than its size", {.width = 100, .height = 100, .pixels = Bytes(99)}},
        {"blank", Draw(200, [](Vector) { return 255; })},
        {"noise", Draw(300, [&](Vector) { return random() % 256; })},
        {"stripes", Draw(200, [](Vector at) { return 128 + 100 * std::cos(0.7F * at.x); })},
    };
    for (const auto& [name, image] : cases) {
        Template impression;
        EXPECT_NE(DecodeTemplate(EncodeTemplate(Extract(image).impression), impression), HXBIO_OK) << name;
    }
}

TEST(RecognitionTest, TheFrameOfASensorIsNotSkin) {
    const Image finger = testkit::FingerImage(1);
    Image framed = finger;
    constexpr int kFrame = 12;
    for (int y = 0; y < finger.height; ++y) {
        for (int x = 0; x < finger.width; ++x) {
            const bool isFrame = std::min({x, y, finger.width - 1 - x, finger.height - 1 - y}) < kFrame;
            std::uint8_t& pixel = framed.pixels[y * finger.width + x];
            pixel = isFrame ? 0 : 200 + pixel / 8;
        }
    }
    EXPECT_GE(Score(Extract(framed).impression, Synthetic(1, 0)), Threshold(kHighestSecurityLevel, 1));
}

// Ridges that run off the image end at its frame, as no ridge of the finger does.
TEST(RecognitionTest, RidgesCutByTheImagesFrameHaveNoMinutiae) {
    const Image finger = testkit::FingerImage(1);
    for (const int cut : {60, 100, 140}) {
        Image image = finger;
        image.height -= cut;
        image.pixels.erase(image.pixels.begin(), image.pixels.begin() + cut * finger.width);
        const Extraction extraction = Extract(image);
        int nearFrame = 0;
        for (const Minutia& minutia : extraction.impression.minutiae) {
            nearFrame += minutia.y + extraction.origin.y < 8;
        }
        EXPECT_EQ(nearFrame, 0) << cut;
    }
}

// An operator's log-in takes a template from anybody on the network.
TEST(RecognitionTest, ACrowdOfUnclearGuessesDoesNotPass) {
    std::mt19937 random(1);
    for (testkit::FingerNumber finger = 0; finger < 50; ++finger) {
        const Template victim = Synthetic(finger, 0);
        Template guess{.grid = victim.grid};
        for (int place = 0; place < 64; ++place) {
            Minutia minutia{.x = static_cast<std::int16_t>(80 + place % 8 * 16),
                            .y = static_cast<std::int16_t>(110 + place / 8 * 16)};
            minutia.direction = guess.grid.OrientationAt(minutia.Position()).value_or(0) + random() % 2 * kHalfTurn;
            guess.minutiae.push_back(minutia);
        }
        EXPECT_LT(Score(guess, victim), Threshold(5, 1)) << finger;
    }
}

// The tests of all programs rely on this of the synthetic fingers.
TEST(RecognitionTest, SyntheticOwnersPassTheStrictestSearchAndStrangersFailAnOrdinaryCheck) {
    constexpr testkit::FingerNumber kFingers = 300;
    for (testkit::FingerNumber finger = 0; finger < kFingers; ++finger) {
        const Template probe = Synthetic(finger, testkit::kFreshImpression);
        EXPECT_GE(Score(probe, Synthetic(finger, 0), Effort::RejectEarly), Threshold(kHighestSecurityLevel, 40'000))
            << finger;
        EXPECT_LT(Score(probe, Synthetic(finger + 1, 0)), Threshold(5, 1)) << finger;
    }
}

// What a person is shown of a comparison must be what it scored, whichever of its alignments won.
TEST(RecognitionTest, TheBestPairingIsTheOneThatAThoroughComparisonScores) {
    for (testkit::FingerNumber finger = 0; finger < 20; ++finger) {
        const CMatcher matcher(Synthetic(finger, testkit::kFreshImpression));
        for (const testkit::FingerNumber stored : {finger, finger + 1}) {
            const PreparedTemplate prepared = Prepare(Synthetic(stored, 0));
            const Pairing pairing = matcher.BestPairing(prepared);
            EXPECT_EQ(ScorePairing(matcher.Probe(), prepared, pairing), matcher.Score(prepared, Effort::Thorough))
                << finger << " with " << stored;
        }
    }
}

// The same pairs count for more when the surroundings of their minutiae agree, and for less when either minutia has a
// partner in the other print whose surroundings are more like its own.
TEST(RecognitionTest, PairsCountByHowAlikeTheirSurroundingsAre) {
    const PreparedTemplate probe = Prepare(Synthetic(3, 0));
    Pairing pairing{.alignment = {.turn = 0, .rotation = UnitVector(0)}};
    for (std::size_t index = 0; index < probe.features.size(); ++index) {
        pairing.pairs.push_back(
            {.probe = static_cast<std::uint8_t>(index), .stored = static_cast<std::uint8_t>(index)});
    }
    const auto withCylinders = [&](auto cylinderOf) {
        PreparedTemplate stored = probe;
        for (std::size_t index = 0; index < stored.features.size(); ++index) {
            stored.features[index].cylinder = cylinderOf(index);
        }
        return stored;
    };
    const PreparedTemplate unlike = withCylinders([](std::size_t) { return Cylinder{}; });
    // Stored feature i has the surroundings of the probe's feature i + 1, so no feature of the probe is paired with the
    // stored one most like it.
    const PreparedTemplate shifted =
        withCylinders([&](std::size_t index) { return probe.features[(index + 1) % probe.features.size()].cylinder; });
    const BestLikenesses noneBetter{};
    BestLikenesses allStoredBetter;
    allStoredBetter.ofStored.fill(1);
    BestLikenesses allOfProbeBetter;
    allOfProbeBetter.ofProbe.fill(1);

    const float alone = ScorePairing(probe, unlike, pairing, noneBetter);
    EXPECT_GT(ScorePairing(probe, probe, pairing), 1.2F * alone);
    EXPECT_LE(ScorePairing(probe, unlike, pairing, allStoredBetter), 0.75F * alone);
    EXPECT_LE(ScorePairing(probe, unlike, pairing, allOfProbeBetter), 0.75F * alone);
    EXPECT_LT(ScorePairing(probe, shifted, pairing), 0.9F * alone);
}

// Sensors grid their skin in cells of different sizes, but a partner's tolerance is in pixels: the pairs that chance
// gives a crowd of minutiae depend on the crowd's area, so the same crowd costs about the same on a fine grid and a
// coarse one. Counted by cells, the coarse grid's fewer cells would make the crowd look denser and cost far more.
TEST(RecognitionTest, ACrowdCostsTheSameWhateverCellsTheSensorUses) {
    Template crowd = testkit::Lattice(60, [](std::size_t) { return std::uint8_t{5}; });
    const auto scoreWithCells = [&](int cellSize) {
        // Skin over the same 192 by 144 pixels, which hold every minutia of the lattice.
        crowd.grid = COrientationGrid::Covering(16 * cellSize, 15 * cellSize);
        for (int cell = 0; cell < crowd.grid.CellCount(); ++cell) {
            const Vector centre = crowd.grid.Centre(cell);
            if (centre.x < 192 && centre.y < 144) crowd.grid.SetOrientation(cell, UnitVector(0));
        }
        EXPECT_EQ(crowd.grid.CellSize(), cellSize);
        const PreparedTemplate prepared = Prepare(crowd);
        // A few pairs, so that what chance gives the others weighs on the score.
        Pairing pairing{.alignment = {.turn = 0, .rotation = UnitVector(0)}};
        for (std::uint8_t index = 0; index < 5; ++index) {
            pairing.pairs.push_back({.probe = index, .stored = index});
        }
        return ScorePairing(prepared, prepared, pairing);
    };
    const float fine = scoreWithCells(12);
    const float coarse = scoreWithCells(16);
    ASSERT_GT(fine, 0);
    // Only the ridges' agreement, which a small overlap of few cells lowers a little, may differ.
    EXPECT_GT(coarse, 0.93F * fine);
    EXPECT_LE(coarse, fine);
}

/// All equally clear but one.
Template Lattice(std::size_t count, std::size_t unclear) {
    return testkit::Lattice(
        count, [unclear](std::size_t index) { return static_cast<std::uint8_t>(index == unclear ? 2 : 5); });
}

// Decoding lets no template of more minutiae through, but a program may build one in code.
TEST(RecognitionTest, OfATemplateOfTooManyMinutiaeTheClearestAreCompared) {
    constexpr std::size_t kUnclear = 30;
    const Template crowded = Lattice(kMaxMinutiae + 1, kUnclear);
    Template clearest = crowded;
    clearest.minutiae.erase(clearest.minutiae.begin() + kUnclear);

    const auto kept = [](const PreparedTemplate& prepared) {
        std::vector<Minutia> minutiae;
        for (const Feature& feature : prepared.features) {
            minutiae.push_back(feature.minutia);
        }
        return minutiae;
    };
    EXPECT_EQ(kept(Prepare(crowded)), kept(Prepare(clearest)));
    for (const Effort effort : {Effort::Thorough, Effort::RejectEarly}) {
        EXPECT_GT(Score(crowded, crowded, effort), Threshold(kHighestSecurityLevel, 1));
        EXPECT_EQ(Score(crowded, crowded, effort), Score(clearest, clearest, effort));
    }

    CSearchIndex index(1);
    std::uint32_t user = 0;
    ASSERT_EQ(index.Add(1, {crowded, Lattice(2 * kMaxMinutiae, kUnclear)}), HXBIO_OK);
    EXPECT_EQ(index.Identify({crowded}, kHighestSecurityLevel, {}, user), HXBIO_OK);
    EXPECT_EQ(user, 1U);
}

TEST(RecognitionTest, AMatchThatSufficesInASmallIndexFailsInALargeOne) {
    constexpr std::uint32_t kCrowd = 1000;
    const Template owner = Synthetic(1, 0);
    Template probe = Synthetic(1, 1);
    while (Score(probe, owner) >= Threshold(kLowestSecurityLevel, kCrowd)) {
        probe.minutiae.pop_back();
    }

    CSearchIndex index;
    std::uint32_t user = 0;
    ASSERT_EQ(index.Add(0, {owner}), HXBIO_OK);
    EXPECT_EQ(index.Identify({probe}, kLowestSecurityLevel, {}, user), HXBIO_OK);

    ASSERT_EQ(index.Add(1, std::vector(kCrowd, Synthetic(2, 0))), HXBIO_OK);
    EXPECT_EQ(index.Identify({probe}, kLowestSecurityLevel, {}, user), HXBIO_ERROR_IDENTIFY_FAIL);

    ASSERT_EQ(index.Remove(1), HXBIO_OK);
    EXPECT_EQ(index.Identify({probe}, kLowestSecurityLevel, {}, user), HXBIO_OK);
}

}  // namespace
}  // namespace gk::fingerprint
