#include "msg/net_codec.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace gk::msg {
namespace {

constexpr std::size_t kWordSize = sizeof(std::uint32_t);

/// A buffer that has grown beyond this is given back once it is empty.
constexpr std::size_t kKeptBufferSize = 256 * 1024;

struct BlockHeader {
    std::uint32_t id = 0;
    std::int32_t count = 0;

    std::size_t Elements() const { return std::max(count, 0); }
};

/// An element's code and the word behind it: its value, or the length of the content that follows.
struct ElementHeader {
    static constexpr std::size_t kSize = 1 + kWordSize;

    NetDataType type = NetDataType::Text;
    std::uint32_t word = 0;

    std::size_t ContentSize() const { return type == NetDataType::Text || type == NetDataType::Buffer ? word : 0; }
};

std::optional<ElementHeader> ReadElementHeader(ByteSpan bytes, std::size_t offset) {
    const std::optional<std::uint32_t> word = ReadRecord<std::uint32_t>(bytes, offset + 1);
    if (!word) return std::nullopt;
    return ElementHeader{static_cast<NetDataType>(bytes[offset]), *word};
}

CNetMessageData MakeElement(const ElementHeader& header, ByteSpan content) {
    if (header.type == NetDataType::Text) return CNetMessageData(BytesAsText(content));
    if (header.type == NetDataType::Buffer) return CNetMessageData(content);
    return {header.type, header.word};
}

CNetMessage ParseBlock(ByteSpan block) {
    const std::optional<BlockHeader> header = ReadRecord<BlockHeader>(block);
    if (!header) return {};
    ByteSpan rest = block.subspan(sizeof(BlockHeader));

    std::vector<CNetMessageData> elements(std::min(header->Elements(), rest.size() / ElementHeader::kSize));
    for (CNetMessageData& element : elements) {
        const std::optional<ElementHeader> next = ReadElementHeader(rest, 0);
        if (!next || next->ContentSize() > rest.size() - ElementHeader::kSize) break;
        element = MakeElement(*next, rest.subspan(ElementHeader::kSize, next->ContentSize()));
        rest = rest.subspan(ElementHeader::kSize + next->ContentSize());
    }
    return CNetMessage(header->id, std::move(elements));
}

std::size_t BlockSize(const CNetMessage& message) {
    std::size_t size = sizeof(BlockHeader);
    for (const CNetMessageData& element : message.Elements()) {
        size += ElementHeader::kSize + (element.IsNumber() ? 0 : element.GetSize());
    }
    return size;
}

void AppendWord(Bytes& stream, std::size_t word) {
    Append(stream, AsBytes(static_cast<std::uint32_t>(word)));
}

void AppendBlock(Bytes& stream, const CNetMessage& message) {
    Append(stream, AsBytes(BlockHeader{message.GetId(), message.GetNbElements()}));
    for (const CNetMessageData& element : message.Elements()) {
        element.Serialize(stream);
    }
}

}  // namespace

void SerializeMessage(Bytes& stream, const CNetMessage& message, NetMode mode, const CDesKey& key) {
    if (message.GetId() == NETMSG_SERVER_PING && mode != NET_MODE_PLAIN) mode = NET_MODE_PACKED;
    const std::size_t blockSize = BlockSize(message);
    if (stream.empty()) stream.reserve(3 * kWordSize + blockSize + kDesBlockSize);

    if (mode == NET_MODE_ENCRYPTED) {
        Bytes block;
        block.reserve(blockSize);
        AppendBlock(block, message);
        const Bytes enciphered = DesEncryptBuffer(block, key);
        AppendWord(stream, mode);
        AppendWord(stream, enciphered.size());
        Append(stream, enciphered);
    } else if (mode == NET_MODE_PACKED || mode == NET_MODE_PLAIN) {
        AppendWord(stream, mode);
        if (mode == NET_MODE_PACKED) AppendWord(stream, blockSize);
        AppendBlock(stream, message);
    }
}

CNetDecoder::CNetDecoder(const CDesKey& key, std::size_t maxFrameSize) : m_key(key), m_maxFrameSize(maxFrameSize) {}

void CNetDecoder::Feed(ByteSpan bytes) {
    if (!m_failed) Append(m_buffer, bytes);
}

std::optional<CNetMessage> CNetDecoder::Next() {
    if (m_failed) return std::nullopt;
    const ByteSpan bytes = ByteSpan(m_buffer).subspan(m_consumed);
    const std::optional<std::size_t> size = MeasureFrame(bytes);
    m_failed = m_failed || (size && *size > m_maxFrameSize);
    if (m_failed || !size || *size > bytes.size()) {
        DropConsumedBytes();
        return std::nullopt;
    }
    m_consumed += *size;
    m_plain = {};
    return ParseFrame(bytes.first(*size));
}

// The size of the first frame, as soon as it is known.
std::optional<std::size_t> CNetDecoder::MeasureFrame(ByteSpan bytes) {
    const std::optional<std::uint32_t> mode = ReadRecord<std::uint32_t>(bytes);
    if (!mode) return std::nullopt;
    if (*mode == NET_MODE_PLAIN) return MeasurePlainFrame(bytes);
    if (*mode != NET_MODE_PACKED && *mode != NET_MODE_ENCRYPTED) return kWordSize;

    const std::optional<std::uint32_t> length = ReadRecord<std::uint32_t>(bytes, kWordSize);
    if (!length) return std::nullopt;
    return 2 * kWordSize + *length;
}

std::optional<std::size_t> CNetDecoder::MeasurePlainFrame(ByteSpan bytes) {
    const std::optional<BlockHeader> header = ReadRecord<BlockHeader>(bytes, kWordSize);
    if (!header) return std::nullopt;
    if (m_plain.size == 0) m_plain.size = kWordSize + sizeof(BlockHeader);

    for (; m_plain.elements < header->Elements(); ++m_plain.elements) {
        const std::optional<ElementHeader> element = ReadElementHeader(bytes, m_plain.size);
        if (!element) {
            const std::size_t leastRest = (header->Elements() - m_plain.elements) * ElementHeader::kSize;
            m_failed = m_plain.size + leastRest > m_maxFrameSize;
            return std::nullopt;
        }
        m_plain.size += ElementHeader::kSize + element->ContentSize();
    }
    return m_plain.size;
}

CNetMessage CNetDecoder::ParseFrame(ByteSpan frame) const {
    switch (ReadPaddedRecord<std::uint32_t>(frame)) {
        case NET_MODE_PLAIN: return ParseBlock(frame.subspan(kWordSize));
        case NET_MODE_PACKED: return ParseBlock(frame.subspan(2 * kWordSize));
        case NET_MODE_ENCRYPTED: return ParseBlock(DesDecryptBuffer(frame.subspan(2 * kWordSize), m_key));
        default: return {};
    }
}

void CNetDecoder::Release() {
    m_failed = true;
    m_buffer = Bytes();
    m_consumed = 0;
}

void CNetDecoder::DropConsumedBytes() {
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(std::exchange(m_consumed, 0)));
    if (m_buffer.empty() && m_buffer.capacity() > kKeptBufferSize) m_buffer = Bytes();
}

}  // namespace gk::msg
