#include "fingerprint/format/record.h"

#include <cstdint>

namespace gk::fingerprint {
namespace {

constexpr std::string_view kTextPrefix = "HXF1:";
constexpr std::size_t kMaxFingers = 10;

struct FingerHeader {
    std::uint8_t id;
    std::uint8_t sampleCount;
};

template <Record T>
std::optional<T> Take(ByteSpan& rest) {
    const std::optional<T> record = ReadRecord<T>(rest);
    if (record) rest = rest.subspan(sizeof(T));
    return record;
}

bool TakeFinger(ByteSpan& rest, Finger& finger) {
    const auto header = Take<FingerHeader>(rest);
    if (!header) return false;
    finger.id = header->id;
    finger.samples.resize(header->sampleCount);
    for (Bytes& sample : finger.samples) {
        const auto size = Take<std::uint16_t>(rest);
        if (!size || *size > rest.size()) return false;
        sample.assign(rest.begin(), rest.begin() + *size);
        rest = rest.subspan(*size);
    }
    return true;
}

}  // namespace

Result DecodeFingers(const Fingers& fingers, std::vector<Template>& templates) {
    templates.clear();
    if (fingers.empty() || fingers.size() > kMaxFingers) return HXBIO_ERROR_INVALID_DATA;
    for (const Finger& finger : fingers) {
        if (finger.samples.empty() || finger.samples.size() > kSamplesPerFinger) return HXBIO_ERROR_INVALID_DATA;
        for (const Bytes& sample : finger.samples) {
            if (const Result result = DecodeTemplate(sample, templates.emplace_back())) return result;
        }
    }
    return HXBIO_OK;
}

std::string FingersToText(const Fingers& fingers) {
    Bytes bytes{static_cast<std::uint8_t>(fingers.size())};
    for (const Finger& finger : fingers) {
        Append(bytes, AsBytes(FingerHeader{finger.id, static_cast<std::uint8_t>(finger.samples.size())}));
        for (const Bytes& sample : finger.samples) {
            Append(bytes, AsBytes(static_cast<std::uint16_t>(sample.size())));
            Append(bytes, sample);
        }
    }
    return std::string(kTextPrefix) + ToHex(bytes);
}

std::optional<Fingers> FingersFromText(std::string_view text) {
    if (text.size() > kMaxTextLength || !text.starts_with(kTextPrefix)) return std::nullopt;
    const std::optional<Bytes> bytes = FromHex(text.substr(kTextPrefix.size()));
    if (!bytes) return std::nullopt;

    ByteSpan rest = *bytes;
    const auto count = Take<std::uint8_t>(rest);
    if (!count) return std::nullopt;
    Fingers fingers(*count);
    for (Finger& finger : fingers) {
        if (!TakeFinger(rest, finger)) return std::nullopt;
    }
    if (!rest.empty()) return std::nullopt;
    return fingers;
}

}  // namespace gk::fingerprint
