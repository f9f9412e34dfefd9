// Any bytes decode alike however they are split up, and what they decode to survives every mode.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "msg/net_codec.h"

namespace gk::msg {
namespace {

constexpr std::size_t kSmallFrameLimit = 1024;

const CDesKey kKey({1, 2, 3, 4, 5, 6, 7, 8});

struct Decoded {
    std::vector<CNetMessage> messages;
    bool failed = false;

    bool operator==(const Decoded&) const = default;
};

Decoded Decode(ByteSpan bytes, std::size_t step, std::size_t frameLimit) {
    CNetDecoder decoder(kKey, frameLimit);
    Decoded decoded;
    while (!bytes.empty()) {
        const ByteSpan piece = bytes.first(std::min(step, bytes.size()));
        bytes = bytes.subspan(piece.size());
        decoder.Feed(piece);
        while (std::optional<CNetMessage> message = decoder.Next()) {
            decoded.messages.push_back(*message);
        }
    }
    decoded.failed = decoder.Failed();
    return decoded;
}

void Check(ByteSpan bytes) {
    const Decoded whole = Decode(bytes, bytes.size(), kSmallFrameLimit);
    if (Decode(bytes, 1 + bytes.size() % 7, kSmallFrameLimit) != whole) std::abort();

    for (const NetMode mode : {NET_MODE_PLAIN, NET_MODE_PACKED, NET_MODE_ENCRYPTED}) {
        Bytes stream;
        for (const CNetMessage& message : whole.messages) {
            SerializeMessage(stream, message, mode, kKey);
        }
        if (Decode(stream, stream.size(), kDefaultMaxFrameSize) != Decoded{whole.messages}) std::abort();
    }
}

}  // namespace
}  // namespace gk::msg

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gk::msg::Check({data, size});
    return 0;
}
