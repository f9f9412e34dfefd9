// Feeds the parsers of templates and texts, and the matcher with whatever they let through.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "fingerprint/format/record.h"
#include "fingerprint/matching/matcher.h"
#include "fingerprint/matching/search_index.h"
#include "testkit/fingers/fingers.h"

namespace gk::fingerprint {
namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void Compare(const Template& probe, const Template& stored) {
    const CMatcher matcher(probe);
    const PreparedTemplate prepared = Prepare(stored);
    const float score = matcher.Score(prepared, Effort::Thorough);
    Require(std::isfinite(score) && score >= 0);
    Require(matcher.Score(prepared, Effort::RejectEarly) <= score);
}

const Template& KnownTemplate() {
    static const Template kKnown = [] {
        Template known;
        Require(DecodeTemplate(testkit::FingerTemplate(1, 0), known) == HXBIO_OK);
        return known;
    }();
    return kKnown;
}

void TryTemplate(ByteSpan bytes) {
    const Template& kKnown = KnownTemplate();

    Template impression;
    if (DecodeTemplate(bytes, impression) != HXBIO_OK) return;
    Require(bytes.size() <= kMaxTemplateSize && std::ranges::equal(EncodeTemplate(impression), bytes));
    Compare(impression, impression);
    Compare(impression, kKnown);
    Compare(kKnown, impression);
}

/// Enrols the templates beside a known user, in an index whose search is spread over threads, and looks for both.
void Search(const std::vector<Template>& templates, const Template& known) {
    static CSearchIndex index(3);
    constexpr std::uint32_t kKnownUser = 1;
    constexpr std::uint32_t kFuzzedUser = 2;
    if (index.UserCount() == 0) Require(index.Add(kKnownUser, {known}) == HXBIO_OK);
    Require(index.Add(kFuzzedUser, templates) == HXBIO_OK);
    for (const std::vector<Template>& probes : {templates, std::vector{known}}) {
        std::uint32_t user = 0;
        const Result result = index.Identify(probes, kLowestSecurityLevel, {}, user);
        Require(result == HXBIO_ERROR_IDENTIFY_FAIL ||
                (result == HXBIO_OK && (user == kKnownUser || user == kFuzzedUser)));
    }
    Require(index.Remove(kFuzzedUser) == HXBIO_OK);
}

void TryText(std::string_view text) {
    const std::optional<Fingers> fingers = FingersFromText(text);
    if (!fingers) return;
    Require(FingersFromText(FingersToText(*fingers)) == fingers);
    std::vector<Template> templates;
    if (DecodeFingers(*fingers, templates) != HXBIO_OK) return;
    Compare(templates.front(), templates.back());
    Search(templates, KnownTemplate());
}

/// Lays the input over sound data, which random bytes alone would hardly ever come near.
Bytes Disturbed(ByteSpan sound, ByteSpan noise) {
    Bytes bytes(sound.begin(), sound.end());
    for (std::size_t index = 0; index < std::min(bytes.size(), noise.size()); ++index) {
        bytes[index] ^= noise[index];
    }
    return bytes;
}

void TryInput(ByteSpan input) {
    static const Bytes kTemplate = testkit::FingerTemplate(1);
    static const std::string kText = testkit::EnrolledText({1});
    TryTemplate(input);
    TryTemplate(Disturbed(kTemplate, input));
    TryText(BytesAsText(input));
    TryText("HXF1:" + ToHex(input));
    TryText(BytesAsText(Disturbed(TextAsBytes(kText), input)));
}

}  // namespace
}  // namespace gk::fingerprint

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gk::fingerprint::TryInput({data, size});
    return 0;
}
