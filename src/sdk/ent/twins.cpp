#include "sdk/ent/twins.h"

#include "sdk/engine/run.h"
#include "sdk/ent/engine/ent_request_engine.h"

namespace gk::sdk {

ResultCode CUserInfoENT::RegisterUserInfo() {
    const ResultCode code = CBasicUserInfo::RegisterUserInfo();
    return code == GKPVAPI_ERROR_NOPRIVILEGE ? Refuse(GKPVAPI_ERROR_NOREGISTERPRIVILEGE) : code;
}

ResultCode CUserInfoENT::GetUserFPImage(TextArgument userId, std::int32_t finger, ImageFormat format,
                                        TextArgument path) {
    const ResultCode before = LastOutcome();
    const ResultCode code = CBasicUserInfo::GetUserFPImage(userId, finger, format, path);
    if (code == kOk) Report(before);
    return code;
}

ResultCode CUserInfoENT::SynchronizeUserInfo(TextArgument userId, NodeId node, ServerId server) {
    m_counts = {};
    return Run(m_engine, CCallRule(PVREQ_SYNCHRONIZE_USER_INFO).Check(userId.Filled()), [&](CEntRequestEngine& engine) {
        return engine.Route(server).Call(PVREQ_SYNCHRONIZE_USER_INFO, node, userId).Result();
    });
}

ResultCode CUserInfoENT::DeleteSyncInfo(TextArgument userId, NodeId node, ServerId server) {
    m_counts = {};
    const auto rule = CCallRule(PVREQ_DELETE_SYNC_INFO).Check(userId.Filled());
    return Run(m_engine, rule, &CEntRequestEngine::DeleteSyncInfo, server, node, userId.View());
}

ResultCode CNodeInfoENT::CaptureFPImage(ServerId server, NodeId node, TextArgument path, ImageFormat format) {
    const ResultCode before = LastOutcome();
    const ResultCode code = Run(m_engine, CCallRule({Area::Terminal, Right::ControlDoor}), [&](CEntRequestEngine&) {
        return CBasicNodeInfo::CaptureFPImage(server, node, path, format);
    });
    if (code != kOk) return Refuse(code);
    Report(before);
    return kOk;
}

}  // namespace gk::sdk
