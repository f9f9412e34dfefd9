#include "msg/net_message.h"

#include <algorithm>
#include <array>
#include <utility>

namespace gk::msg {

CNetMessageData::CNetMessageData(std::string_view text)
    : m_content(text.begin(), std::find(text.begin(), text.end(), '\0')) {}

CNetMessageData::CNetMessageData(ByteSpan bytes) : m_type(NetDataType::Buffer), m_content(bytes.begin(), bytes.end()) {}

std::size_t CNetMessageData::GetSize() const {
    if (m_type == NetDataType::Text) return m_content.size() + 1;
    if (m_type == NetDataType::Buffer) return m_content.size();

    constexpr std::array<std::size_t, 10> kNumberWidths = {1, 1, 2, 2, 4, 4, 4, 4, 4, 8};
    const auto code = static_cast<std::size_t>(m_type);
    return code < kNumberWidths.size() ? kNumberWidths[code] : 0;
}

void CNetMessageData::Serialize(Bytes& stream) const {
    stream.push_back(static_cast<std::uint8_t>(m_type));
    Append(stream, AsBytes(IsNumber() ? m_value : static_cast<std::uint32_t>(GetSize())));
    Append(stream, m_content);
    if (m_type == NetDataType::Text) stream.push_back(0);
}

CNetMessage::CNetMessage(std::uint32_t id, std::vector<CNetMessageData> elements)
    : m_id(id), m_elements(std::move(elements)) {}

CNetMessage& CNetMessage::Add(CNetMessageData element) {
    m_elements.push_back(std::move(element));
    return *this;
}

NetDataType CNetMessage::GetElementType(int index) const {
    const CNetMessageData* element = Find(index);
    return element ? element->GetType() : NetDataType::Text;
}

std::size_t CNetMessage::GetElementSize(int index) const {
    const CNetMessageData* element = Find(index);
    return element ? element->GetSize() : 0;
}

void CNetMessage::GetAt(int index, std::uint32_t& value) const {
    if (const CNetMessageData* element = Find(index)) value = element->Value();
}

void CNetMessage::GetAt(int index, std::int32_t& value) const {
    if (const CNetMessageData* element = Find(index)) value = static_cast<std::int32_t>(element->Value());
}

void CNetMessage::GetAt(int index, std::string& text) const {
    if (const CNetMessageData* element = Find(index)) text = element->Text();
}

void CNetMessage::GetAt(int index, MutableByteSpan buffer) const {
    if (const CNetMessageData* element = Find(index)) {
        std::copy_n(element->Buffer().begin(), std::min(element->Buffer().size(), buffer.size()), buffer.begin());
    }
}

const CNetMessageData* CNetMessage::Find(int index) const {
    return index >= 0 && index < GetNbElements() ? &m_elements[index] : nullptr;
}

}  // namespace gk::msg
