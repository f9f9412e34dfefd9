#include "protocol/console_requests.h"

#include <algorithm>

namespace gk::inline protocol {
namespace {

constexpr ConsoleRequest kRequests[] = {
    // Server, options and timezones
    {.id = PVREQ_CONNECT_TO_SERVER, .needs = kAnyone, .resend = true},
    {.id = PVREQ_CHECK_ADMIN, .needs = kAnyone, .resend = true},
    {.id = PVREQ_GET_SYSTEM_OPTION, .needs = kAnyone, .resend = true},
    {.id = PVREQ_SET_SYSTEM_OPTION, .needs = kManagerOnly, .resend = true},
    {.id = PVREQ_MANUAL_BACKUP, .needs = {Area::System, Right::Administer}},
    {.id = PVREQ_GET_TIMEZONE, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_SET_TIMEZONE, .needs = {Area::Terminal, Right::Edit | Right::View}, .resend = true},
    {.id = PVREQ_GET_TZ_MINUTE_SET, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_SET_TZ_MINUTE_SET, .needs = {Area::Terminal, Right::View}, .resend = true},
    {.id = PVREQ_GET_USER_PRIVILEGE, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_UPDATE_USER_PRIVILEGE, .needs = kManagerOnly, .resend = true},

    // Users
    {.id = PVREQ_GET_USER_INFO, .needs = {Area::User, Right::View}, .resend = true},
    {.id = PVREQ_GET_USER_FP_DATA, .needs = {Area::User, Right::View}, .resend = true},
    {.id = PVREQ_REGISTER_USER_INFO, .needs = {Area::User, Right::Register}, .resend = true},
    {.id = PVREQ_UPDATE_USER_INFO, .needs = {Area::User, Right::Edit}},
    {.id = PVREQ_UPDATE_USER_FP_DATA, .needs = {Area::User, Right::Edit}},
    {.id = PVREQ_DELETE_USER_INFO, .needs = {Area::User, Right::Delete}},
    {.id = PVREQ_GET_USER_COUNT, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_GET_USER_LIST, .needs = {Area::User, Right::View}, .resend = true},
    {.id = PVREQ_SET_USER_FP_IMAGE, .needs = {Area::User, Right::Register | Right::Edit}, .resend = true},
    {.id = PVREQ_GET_USER_FP_IMAGE, .needs = {Area::User, Right::View}, .resend = true},
    {.id = PVREQ_CHECK_USER_EXIST, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_GET_VALID_USER_ID, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_SYNCHRONIZE_USER_INFO, .needs = {Area::Terminal, Right::AssignUsers}, .resend = true},
    {.id = PVREQ_DELETE_SYNC_INFO, .needs = {Area::Terminal, Right::AssignUsers}, .resend = true},
    {.id = PVREQ_UPDATE_APB_STATUS, .needs = {Area::User, Right::Edit}, .resend = true},
    {.id = PVREQ_UPDATE_USER_TIMEZONE_CODE, .needs = {Area::User, Right::Edit}, .resend = true},
    {.id = PVREQ_DELETE_USER_INFO_SE, .needs = {Area::User, Right::Delete}},
    {.id = PVREQ_CHECK_ENROLL_FP, .needs = kAnyOperator},

    // Groups
    {.id = PVREQ_GET_GROUP_INFO, .needs = {Area::Group, Right::View}, .resend = true},
    {.id = PVREQ_REGISTER_GROUP_INFO, .needs = {Area::Group, Right::Register}, .resend = true},
    {.id = PVREQ_UPDATE_GROUP_INFO, .needs = {Area::Group, Right::Edit}, .resend = true},
    {.id = PVREQ_DELETE_GROUP_INFO, .needs = {Area::Group, Right::Delete}},
    {.id = PVREQ_GET_GROUP_COUNT, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_GET_GROUP_LIST, .needs = {Area::Group, Right::View}, .resend = true},

    // Terminals
    {.id = PVREQ_ADD_USER_TO_NODE, .needs = {Area::Terminal, Right::AssignUsers}, .resend = true},
    {.id = PVREQ_REMOVE_USER_FROM_NODE, .needs = {Area::Terminal, Right::AssignUsers}, .resend = true},
    {.id = PVREQ_GET_NODE_INFO, .needs = {Area::Terminal, Right::View}, .resend = true},
    {.id = PVREQ_GET_NODE_SENSOR, .needs = {Area::Terminal, Right::View}, .resend = true},
    {.id = PVREQ_GET_NODE_TERMINAL, .needs = {Area::Terminal, Right::View}, .resend = true},
    {.id = PVREQ_REGISTER_NODE_INFO, .needs = {Area::Terminal, Right::Register}, .resend = true},
    {.id = PVREQ_UPDATE_NODE_INFO, .needs = {Area::Terminal, Right::Edit}, .resend = true},
    {.id = PVREQ_SET_NODE_SENSOR, .needs = {Area::Terminal, Right::Edit}, .resend = true},
    {.id = PVREQ_SET_NODE_TERMINAL, .needs = {Area::Terminal, Right::Edit}, .resend = true},
    {.id = PVREQ_DELETE_NODE_INFO, .needs = {Area::Terminal, Right::Delete}, .resend = true},
    {.id = PVREQ_GET_NODE_COUNT, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_GET_NODE_LIST, .needs = {Area::Terminal, Right::View}, .resend = true},
    {.id = PVREQ_GET_NODE_CURRENT_TIME, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_SET_NODE_CURRENT_TIME, .needs = {Area::Terminal, Right::Edit}, .resend = true},
    {.id = PVREQ_FORMAT_NODE, .needs = {Area::Terminal, Right::Edit}},
    {.id = PVREQ_DELETE_ALL_USER_INFO, .needs = {Area::Terminal, Right::AssignUsers}},
    {.id = PVREQ_SET_MASTER, .needs = {Area::Terminal, Right::AssignUsers}, .resend = true},
    {.id = PVREQ_SYNCHRONIZE_DATABASE, .needs = {Area::Terminal, Right::AssignUsers}},
    {.id = PVREQ_UPLOAD_FIRMWARE_TO_SERVER, .needs = {Area::Terminal, Right::Edit}, .resend = true},
    {.id = PVREQ_UPDATE_FIRMWARE_TO_NODE, .needs = {Area::Terminal, Right::Edit}},
    {.id = PVREQ_END_UPDATE_FIRMWARE, .needs = {Area::Terminal, Right::Edit}, .resend = true},
    {.id = PVREQ_SET_NODE_LOGO, .needs = {Area::Terminal, Right::Edit}, .resend = true},
    {.id = PVREQ_GET_NODE_LOGO, .needs = {Area::Terminal, Right::View}, .resend = true},
    {.id = PVREQ_CAPTURE_FP_IMAGE, .needs = {Area::User, Right::Register | Right::Edit}},
    {.id = PVREQ_GET_NODE_USER_LIST, .needs = {Area::Terminal, Right::View}, .resend = true},
    {.id = PVREQ_DISCONNECT_NODE, .needs = {Area::Terminal, Right::Edit}, .resend = true},
    {.id = PVREQ_GET_NODE_USER_COUNT, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_CONTROL_GATE, .needs = {Area::Terminal, Right::ControlDoor}, .resend = true},
    {.id = PVREQ_ADD_USER_TO_NODE2, .needs = {Area::Terminal, Right::AssignUsers}, .resend = true},
    {.id = PVREQ_UPDATE_NODE_USER, .needs = {Area::Terminal, Right::AssignUsers}, .resend = true},
    {.id = PVREQ_CONTROL_GATE2, .needs = {Area::Terminal, Right::ControlDoor}, .resend = true},
    {.id = PVREQ_UPDATE_APB_VALUE, .needs = {Area::Terminal, Right::Edit}, .resend = true},
    {.id = PVREQ_GET_NODE_TERMINAL2, .needs = {Area::Terminal, Right::View}, .resend = true},
    {.id = PVREQ_SET_NODE_TERMINAL2, .needs = {Area::Terminal, Right::Edit}, .resend = true},
    {.id = PVREQ_UPDATE_FIRMWARE_TO_NODE_EX, .needs = {Area::Terminal, Right::Edit}},
    {.id = PVREQ_GET_CUSTOM_MENU_CNT2, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_GET_CUSTOM_MENU2, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_SET_CUSTOM_MENU2, .needs = {Area::Terminal, Right::Edit}, .resend = true},
    {.id = PVREQ_ENTRYMENU_ENROLL_USER, .needs = {Area::Terminal, Right::AssignUsers}, .resend = true},

    // Event logs and live events
    {.id = PVREQ_SAVE_TEXT_LOG, .needs = {Area::Log, Right::LoginLog}},
    // A count that a query narrows reads the log as its list does, an event at a time, so it needs the same right.
    {.id = PVREQ_GET_SYSTEM_LOG_COUNT, .needs = {Area::Log, Right::SystemLog}, .resend = true},
    {.id = PVREQ_GET_SYSTEM_LOG_LIST, .needs = {Area::Log, Right::SystemLog}, .resend = true},
    {.id = PVREQ_GET_SYSTEM_EVENT_LOG, .needs = {Area::Log, Right::SystemLog}, .resend = true},
    {.id = PVREQ_DELETE_SYSTEM_EVENT_LOG, .needs = {Area::Log, Right::SystemLog}, .resend = true},
    {.id = PVREQ_GET_LOGIN_LOG_COUNT, .needs = {Area::Log, Right::LoginLog}, .resend = true},
    {.id = PVREQ_GET_LOGIN_LOG_LIST, .needs = {Area::Log, Right::LoginLog}, .resend = true},
    {.id = PVREQ_GET_LOGIN_EVENT_LOG, .needs = {Area::Log, Right::LoginLog}, .resend = true},
    {.id = PVREQ_DELETE_LOGIN_EVENT_LOG, .needs = {Area::Log, Right::LoginLog}, .resend = true},
    {.id = PVREQ_GET_LOGIN_LOG_LIST_AFTER_CHECKED, .needs = {Area::Log, Right::LoginLog}, .resend = true},
    {.id = PVREQ_START_REALTIME_EVENT, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_STOP_REALTIME_EVENT, .needs = kAnyOperator, .resend = true},

    // Privileges and their scopes
    {.id = PVREQ_GET_PRIV_INFO, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_REGISTER_PRIV_INFO, .needs = kManagerOnly, .resend = true},
    {.id = PVREQ_UPDATE_PRIV_INFO, .needs = kManagerOnly, .resend = true},
    {.id = PVREQ_DELETE_PRIV_INFO, .needs = kManagerOnly, .resend = true},
    {.id = PVREQ_GET_PRIV_COUNT, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_GET_PRIV_LIST, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_GET_VALID_PRIV_ID, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_ADD_NODE_TO_PRIV_NODE, .needs = {Area::Terminal, Right::AssignUsers}, .resend = true},
    {.id = PVREQ_REMOVE_NODE_FROM_PRIV_NODE, .needs = {Area::Terminal, Right::AssignUsers}, .resend = true},
    {.id = PVREQ_ADD_USER_TO_PRIV_USER, .needs = {Area::Terminal, Right::AssignUsers}, .resend = true},
    {.id = PVREQ_REMOVE_USER_FROM_PRIV_USER, .needs = {Area::Terminal, Right::AssignUsers}, .resend = true},
    {.id = PVREQ_GET_PRIV_USER_COUNT, .needs = {Area::User, Right::View}, .resend = true},
    {.id = PVREQ_GET_PRIV_USER_LIST, .needs = {Area::User, Right::View}, .resend = true},

    // Anti-passback zones
    {.id = PVREQ_GET_APB_ZONE_INFO, .needs = {Area::System, Right::Administer}, .resend = true},
    {.id = PVREQ_REGISTER_APB_ZONE_INFO, .needs = {Area::System, Right::Administer}, .resend = true},
    {.id = PVREQ_UPDATE_APB_ZONE_INFO, .needs = {Area::System, Right::Administer}, .resend = true},
    {.id = PVREQ_DELETE_APB_ZONE_INFO, .needs = {Area::System, Right::Administer}},
    {.id = PVREQ_GET_APB_ZONE_COUNT, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_GET_APB_ZONE_LIST, .needs = {Area::System, Right::Administer}, .resend = true},

    // Messages that terminals show
    {.id = PVREQ_REGISTER_CUSTOM_MESSAGE, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_GET_MESSAGE_COUNT, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_GET_MESSAGE_LIST, .needs = kAnyOperator, .resend = true},
    {.id = PVREQ_DELETE_MESSAGE_INFO, .needs = kAnyOperator},
    {.id = PVREQ_UPDATE_CUSTOM_MESSAGE, .needs = kAnyOperator, .resend = true},
};

}  // namespace

std::int32_t ConsoleRequest::ReplyId() const {
    switch (id) {
        case PVREQ_CHECK_ENROLL_FP:
        case PVREQ_ADD_NODE_TO_PRIV_NODE:
        case PVREQ_REMOVE_NODE_FROM_PRIV_NODE:
        case PVREQ_ADD_USER_TO_PRIV_USER:
        case PVREQ_REMOVE_USER_FROM_PRIV_USER:
        case PVREQ_GET_PRIV_USER_COUNT:
        case PVREQ_GET_PRIV_USER_LIST: return id;
        case PVREQ_UPDATE_FIRMWARE_TO_NODE_EX: return PVREQ_UPDATE_FIRMWARE_TO_NODE + PV_REPLY_OFFSET;
        default: return id + PV_REPLY_OFFSET;
    }
}

std::span<const ConsoleRequest> ConsoleRequests() {
    return kRequests;
}

const ConsoleRequest* FindConsoleRequest(std::int32_t id) {
    const auto* found = std::ranges::find(kRequests, id, &ConsoleRequest::id);
    return found == std::end(kRequests) ? nullptr : found;
}

}  // namespace gk::inline protocol
