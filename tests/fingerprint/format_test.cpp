#include <algorithm>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "fingerprint/format/record.h"
#include "testkit/fingers/fingers.h"

namespace gk::fingerprint {
namespace {

Template Lattice(std::size_t count) {
    return testkit::Lattice(count, [](std::size_t index) { return static_cast<std::uint8_t>(index % 8); });
}

Result Decode(ByteSpan bytes) {
    Template impression;
    return DecodeTemplate(bytes, impression);
}

TEST(FormatTest, TheLargestTemplatesFitTheTerminalAndTheDatabase) {
    const Bytes bytes = EncodeTemplate(Lattice(kMaxMinutiae));
    EXPECT_EQ(bytes.size(), kMaxTemplateSize);
    Template decoded;
    ASSERT_EQ(DecodeTemplate(bytes, decoded), HXBIO_OK);
    EXPECT_EQ(decoded, Lattice(kMaxMinutiae));

    const Fingers fingers = {{1, {bytes, bytes}}, {2, {bytes, bytes}}};
    EXPECT_LE(FingersToText(fingers).size(), kMaxTextLength);
    EXPECT_EQ(FingersFromText(FingersToText(fingers)), fingers);
}

// Databases and terminals keep these bytes for years.
TEST(FormatTest, TheStoredFormIsStable) {
    Template impression{.minutiae = {{.x = 3, .y = 5, .direction = 0xAB, .fork = true, .quality = 6}},
                        .grid = COrientationGrid::Covering(36, 12)};
    impression.grid.SetOrientation(0, {1, 0});
    impression.grid.SetOrientation(1, {1, 1});
    EXPECT_EQ(FingersToText({{7, {EncodeTemplate(impression)}}}),
              "HXF1:"
              "0107010e00"
              "487854010103010c"
              "0314b0da"
              "5100");
}

TEST(FormatTest, RefusesTemplatesThatNoExtractorMakes) {
    const auto changed = [](const std::function<void(Template&)>& change) {
        Template impression = Lattice(20);
        change(impression);
        return EncodeTemplate(impression);
    };
    const auto patched = [](std::size_t offset, std::uint8_t value) {
        Bytes bytes = EncodeTemplate(Lattice(20));
        bytes[offset] = value;
        return bytes;
    };
    const std::pair<const char*, Bytes> cases[] = {
        {"too many minutiae", EncodeTemplate(Lattice(kMaxMinutiae + 1))},
        {"outside the grid", changed([](Template& t) { t.minutiae[3].x = 500; })},
        {"in a heap", changed([](Template& t) { t.minutiae[1].x = 2; })},
        {"without skin", changed([](Template& t) { t.grid = COrientationGrid::Covering(200, 200); })},
        {"a later version", patched(3, 2)},
        {"too many columns", patched(5, 255)},
        {"cells without size", patched(7, 0)},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_EQ(Decode(bytes), HXBIO_ERROR_INVALID_DATA) << name;
    }
    EXPECT_EQ(Decode(EncodeTemplate(Lattice(kMinMinutiae))), HXBIO_OK);
    EXPECT_EQ(Decode(EncodeTemplate(Lattice(kMinMinutiae - 1))), HXBIO_ERROR_TOO_FEW_MINUTIAE);
}

TEST(FormatTest, RefusesTemplatesThatAreCutPaddedOrRandom) {
    Bytes bytes = testkit::FingerTemplate(1);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_EQ(Decode(ByteSpan(bytes).first(size)), HXBIO_ERROR_INVALID_DATA) << size;
    }
    Bytes padded = bytes;
    padded.push_back(0);
    EXPECT_EQ(Decode(padded), HXBIO_ERROR_INVALID_DATA);

    constexpr int kHeaderSize = 8;
    std::mt19937 random(1);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::generate(bytes.begin() + kHeaderSize, bytes.end(), std::ref(random));
        ASSERT_EQ(Decode(bytes), HXBIO_ERROR_INVALID_DATA);
    }
}

TEST(FormatTest, RefusesDamagedTexts) {
    const std::string text = testkit::EnrolledText({1, 2});
    for (std::size_t size = 0; size < text.size(); ++size) {
        ASSERT_FALSE(FingersFromText(text.substr(0, size))) << size;
    }
    EXPECT_FALSE(FingersFromText(text + "00"));
    EXPECT_FALSE(FingersFromText(std::string(text).replace(100, 1, "x")));
    EXPECT_FALSE(FingersFromText(std::string(text).replace(3, 1, "2")));
    EXPECT_FALSE(FingersFromText(testkit::EnrolledText({1, 2, 3, 4, 5, 6})));
}

}  // namespace
}  // namespace gk::fingerprint
