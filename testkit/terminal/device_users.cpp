#include <algorithm>
#include <iterator>
#include <type_traits>
#include <vector>

#include "platform/text.h"
#include "testkit/terminal/terminal_device.h"

namespace gk::testkit {
namespace {

using enum TerminalCommand;
using msg::CNetMessage;
using msg::CNetReader;

// Nothing in the message names its packing, but only the right one accounts for every byte.
std::optional<GKFingerprintBlock> Unpack(ByteSpan packed) {
    for (const TemplatePacking packing : {TemplatePacking::PerTemplate, TemplatePacking::PerFinger}) {
        const std::optional<GKFingerprintBlock> templates = UnpackTemplates(packed, packing);
        if (templates && PackTemplates(*templates, packing).value_or(Bytes()).size() >= packed.size()) return templates;
    }
    return std::nullopt;
}

bool Matches(const GKTerminalListQuery& query, const GKUserProperty& user) {
    switch (query.searchType) {
        case TerminalUserSearch::All: return true;
        case TerminalUserSearch::ByUserId: return user.userId.View().starts_with(query.keyword.View());
        case TerminalUserSearch::ByGroup: return user.groupId == LeadingNumber(query.keyword);
        case TerminalUserSearch::Masters: return user.level == TerminalUserLevel::Master;
    }
    return false;
}

std::vector<GKTerminalUserRow> Search(const TerminalState& state, const GKTerminalListQuery& query) {
    std::vector<GKTerminalUserRow> rows;
    for (const auto& entry : state.users) {
        const GKUserProperty& user = entry.second.property;
        if (Matches(query, user)) rows.push_back({user.userId, user.level, user.authType, user.groupId});
    }
    return rows;
}

/// A command that begins with the ID of a user whom the terminal must hold.
struct UserCommand {
    TerminalCommand id;
    void (*apply)(StoredUser& user, CNetReader& in, CNetMessage& out);
};

template <auto Field>
void SetField(StoredUser& user, CNetReader& in, CNetMessage&) {
    auto& field = user.property.*Field;
    field = static_cast<std::remove_reference_t<decltype(field)>>(in.ReadNumber());
}

constexpr UserCommand kUserCommands[] = {
    {GetUser,
     [](StoredUser& user, CNetReader&, CNetMessage& out) {
         out.AddRecord(user.property)
             .Add(PackTemplates(user.templates, TemplatePacking::PerTemplate).value_or(Bytes()));
     }},
    {GetUserProperty, [](StoredUser& user, CNetReader&, CNetMessage& out) { out.AddRecord(user.property); }},
    {GetUserCard, [](StoredUser&, CNetReader&, CNetMessage&) {}},
    {UpdateUserProperty,
     [](StoredUser& user, CNetReader& in, CNetMessage&) { user.property = in.ReadPadded<GKUserProperty>(); }},
    {UpdateUserFingerprint,
     [](StoredUser& user, CNetReader& in, CNetMessage&) {
         user.templates = Unpack(in.ReadBuffer()).value_or(GKFingerprintBlock());
     }},
    {UpdateUserPassword, [](StoredUser& user, CNetReader& in,
                            CNetMessage&) { user.property.password.AssignUnterminated(BytesAsText(in.ReadBuffer())); }},
    {UpdateUserPrivilege, SetField<&GKUserProperty::level>},
    {UpdateUserAuthType, SetField<&GKUserProperty::authType>},
    {UpdateUserGroup, SetField<&GKUserProperty::groupId>},
    {UpdateUserCard, SetField<&GKUserProperty::cardNumber>},
    {UpdateUserTimezoneCode, SetField<&GKUserProperty::timezoneCode>},
};

}  // namespace

CTerminalDevice::Outcome CTerminalDevice::ExecuteOnUser(TerminalCommand id, CNetReader& in, CNetMessage& out) {
    const auto* command = std::ranges::find(kUserCommands, id, &UserCommand::id);
    if (command == std::end(kUserCommands)) return std::nullopt;
    const auto user = m_state.users.find(in.ReadPadded<GKUserID>().View());
    if (user == m_state.users.end()) return GKTERMINAL_ERR_NO_USER;
    command->apply(user->second, in, out);
    return kOk;
}

CTerminalDevice::Outcome CTerminalDevice::ExecuteOnUserList(TerminalCommand id, CNetReader& in, CNetMessage& out) {
    switch (id) {
        case RegisterUser:
        case RegisterCardUser:
        case RegisterCommand: {
            const auto property = in.ReadPadded<GKUserProperty>();
            return Register(property, in.ReadBuffer());
        }
        case DeleteUser:
            if (m_state.users.erase(in.ReadPadded<GKUserID>().String()) == 0) return GKTERMINAL_ERR_NO_USER;
            break;
        case DeleteAllUsers: m_state.users.clear(); break;
        case EnrollFromMenu: m_state.enrolmentPrompts.push_back(in.ReadPadded<GKUserID>().String()); break;
        case GetUserCount:
        case GetUserList: {
            const std::vector<GKTerminalUserRow> rows = Search(m_state, in.ReadPadded<GKTerminalListQuery>());
            out.AddNumber(rows.size());
            if (id == GetUserList) out.AddRecords(rows);
            break;
        }
        default: return std::nullopt;
    }
    return kOk;
}

ResultCode CTerminalDevice::Register(const GKUserProperty& property, ByteSpan packedTemplates) {
    const std::optional<GKFingerprintBlock> templates = Unpack(packedTemplates);
    if (!templates) return GKTERMINAL_ERR_SAVE_USER;
    if (m_state.users.contains(property.userId.View())) return GKTERMINAL_ERR_USER_EXIST;
    if (std::ssize(m_state.users) >= CTerminalModel(m_setup.hardwareType).Capacity(m_state.initInfo.fingerCount)) {
        return GKTERMINAL_ERR_USER_FULL;
    }
    m_state.users[property.userId.String()] = {property, *templates};
    return kOk;
}

}  // namespace gk::testkit
