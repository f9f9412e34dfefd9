#include "msg/net_reader.h"

namespace gk::msg {

CNetReader CNetReader::WithoutTag(const CNetMessage& message) {
    CNetReader reader(message);
    if (message.HasTag()) reader.m_rest = reader.m_rest.first(reader.m_rest.size() - 1);
    return reader;
}

std::uint32_t CNetReader::ReadNumber() {
    const CNetMessageData& element = Take();
    if (!element.IsNumber()) m_ok = false;
    return element.Value();
}

std::string_view CNetReader::ReadText() {
    const CNetMessageData& element = Take();
    if (element.GetType() != NetDataType::Text) m_ok = false;
    return element.Text();
}

ByteSpan CNetReader::ReadBuffer() {
    const CNetMessageData& element = Take();
    if (element.GetType() != NetDataType::Buffer) m_ok = false;
    return element.Buffer();
}

const CNetMessageData& CNetReader::Take() {
    if (m_rest.empty()) {
        static const CNetMessageData missing;
        m_ok = false;
        return missing;
    }
    const CNetMessageData& element = m_rest.front();
    m_rest = m_rest.subspan(1);
    return element;
}

}  // namespace gk::msg
