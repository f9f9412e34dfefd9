#include "sdk/engine/request_target.h"

namespace gk::sdk {

CReply::CReply(msg::CNetMessage message) : m_message(std::move(message)) {
    msg::CNetReader reader = msg::CNetReader::WithoutTag(m_message);
    if (!Take(reader, m_result)) m_result = GKPVAPI_ERROR_INVALIDREPLY;
}

}  // namespace gk::sdk
