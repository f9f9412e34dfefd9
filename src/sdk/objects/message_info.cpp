#include "sdk/message_info.h"

#include <algorithm>

#include "sdk/engine/run.h"
#include "sdk/rows/layouts.h"

namespace gk::sdk {
namespace {

constexpr std::string_view kLettersAndDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

bool CanBeShown(const GKCustomMessages& lines, std::string_view punctuation) {
    const std::string allowed = std::string(kLettersAndDigits).append(punctuation);
    return std::ranges::all_of(lines, [&](const GKCustomMessage& line) {
        return line.text.View().find_first_not_of(allowed) == std::string_view::npos;
    });
}

ResultCode CountMessages(CSdkRequestEngine& engine, const GKDB_MESSAGEQUERY& query, std::int32_t& count) {
    return engine.Call(PVREQ_GET_MESSAGE_COUNT, query).Read(count);
}

ResultCode ListMessages(CSdkRequestEngine& engine, const GKDB_MESSAGEQUERY& query, ListWindow window, RowBlock& rows) {
    return FetchRows(MessageLayout(query.listtype), window, engine.ChunkBytes(), rows,
                     [&](ListWindow part) { return engine.Call(PVREQ_GET_MESSAGE_LIST, query, part); });
}

}  // namespace

CMessageInfo::CMessageInfo(std::weak_ptr<CSdkRequestEngine> engine) : m_engine(std::move(engine)) {
    for (std::uint32_t line = 0; line < m_message.lines.size(); ++line) {
        m_message.lines[line].number = line;
    }
}

std::int32_t CMessageInfo::get_MessageCount() {
    return CountRows(m_engine, CountMessages);
}

ResultCode CMessageInfo::GetMessageList(std::int32_t index, std::int32_t count) {
    return FetchPage(m_engine, PVREQ_GET_MESSAGE_LIST, {index, count}, ListMessages);
}

ResultCode CMessageInfo::RegisterCustomMessage() {
    return Store(PVREQ_REGISTER_CUSTOM_MESSAGE, ".*-/_:!");
}

ResultCode CMessageInfo::UpdateCustomMessage() {
    return Store(PVREQ_UPDATE_CUSTOM_MESSAGE, ".*-/_");
}

ResultCode CMessageInfo::Store(CCallRule rule, std::string_view punctuation) {
    rule.OrFirstRun()
        .Check(m_idFits, GKPVAPI_ERROR_INVALIDUSERID)
        .Check(m_message.targetdate.IsValid())
        .Check(CanBeShown(m_message.lines, punctuation), GKPVAPI_ERROR_INVALIDMESSAGETEXT);
    return Run(m_engine, rule, [&](CSdkRequestEngine& engine) {
        m_message.linecount = static_cast<std::int32_t>(
            std::ranges::count_if(m_message.lines, [](const GKCustomMessage& line) { return !line.text.Empty(); }));
        const ResultCode code = engine.Route().Call(rule.Request(), m_message).Result();
        return code == GKSERVER_ERROR_MESSAGEDATEEXIST ? GKPVAPI_ERROR_MESSAGEDATEEXIST : code;
    });
}

ResultCode CMessageInfo::DeleteMessageInfo(TextArgument userId, TextArgument targetDate) {
    return Send(m_engine, PVREQ_DELETE_MESSAGE_INFO, userId, targetDate);
}

}  // namespace gk::sdk
