#pragma once

#include "protocol/message_records.h"
#include "sdk/collection.h"
#include "sdk/row.h"

namespace gk::sdk {

class GK_EXPORT CMessageList : public CNumberedRow {
public:
    using CNumberedRow::CNumberedRow;

    std::string get_UserID() const { return Text(Column::UserID); }
    OleDate get_TargetDate() const { return Date(Column::TargetDate); }
    std::string get_MessageLine1() const { return Text(Column::MessageLine1); }
    std::string get_MessageLine2() const { return Text(Column::MessageLine2); }
    std::string get_MessageLine3() const { return Text(Column::MessageLine3); }
    std::string get_MessageLine4() const { return Text(Column::MessageLine4); }
    std::string get_MessageLine5() const { return Text(Column::MessageLine5); }
};

/// The messages that terminals show to one user on one day: five lines of up to 15 characters.
class GK_EXPORT CMessageInfo final : public CCollection<GKDB_MESSAGEQUERY, CMessageList> {
public:
    explicit CMessageInfo(std::weak_ptr<CSdkRequestEngine> engine);

    const TypeInfo& GetTypeInfo() const override;

    std::int32_t get_MessageCount();

    /// Fetches up to `count` rows from position `index`, which counts from 0.
    ResultCode GetMessageList(std::int32_t index, std::int32_t count);

    std::string get_UserID() const { return m_message.userid.String(); }
    void put_UserID(TextArgument id) { id.StoreWholeIn(m_message.userid, m_idFits); }
    OleDate get_TargetDate() const { return m_message.targetdate; }
    void put_TargetDate(OleDate date) { m_message.targetdate = date; }
    std::string get_MessageLine1() const { return m_message.lines[0].text.String(); }
    void put_MessageLine1(TextArgument text) { text.StoreIn(m_message.lines[0].text); }
    std::string get_MessageLine2() const { return m_message.lines[1].text.String(); }
    void put_MessageLine2(TextArgument text) { text.StoreIn(m_message.lines[1].text); }
    std::string get_MessageLine3() const { return m_message.lines[2].text.String(); }
    void put_MessageLine3(TextArgument text) { text.StoreIn(m_message.lines[2].text); }
    std::string get_MessageLine4() const { return m_message.lines[3].text.String(); }
    void put_MessageLine4(TextArgument text) { text.StoreIn(m_message.lines[3].text); }
    std::string get_MessageLine5() const { return m_message.lines[4].text.String(); }
    void put_MessageLine5(TextArgument text) { text.StoreIn(m_message.lines[4].text); }

    /// The lines may hold ASCII letters, digits and `.*-/_:!`, else `GKPVAPI_ERROR_INVALIDMESSAGETEXT`. A second
    /// message for one user and day gives `GKPVAPI_ERROR_MESSAGEDATEEXIST`, a date outside the calendar
    /// `GKPVAPI_ERROR_INVALIDPARAMETER`, and a user id longer than its field `GKPVAPI_ERROR_INVALIDUSERID`.
    ResultCode RegisterCustomMessage();

    /// Likewise, but it takes neither `:` nor `!`.
    ResultCode UpdateCustomMessage();

    /// The date is "YYYY-MM-DD", or empty for all the user's messages.
    ResultCode DeleteMessageInfo(TextArgument userId, TextArgument targetDate);

private:
    ResultCode Store(CCallRule rule, std::string_view punctuation);

    std::weak_ptr<CSdkRequestEngine> m_engine;
    GKDB_CUSTOMMESSAGE m_message;
    bool m_idFits = true;  ///< The last user id put fitted its field whole.
};

}  // namespace gk::sdk
