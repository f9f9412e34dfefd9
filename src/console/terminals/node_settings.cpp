#include "console/terminals/node_settings.h"

#include <algorithm>

#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

constexpr int kFirmwareScale = 1000;

sdk::NodeInfoType TypeOf(CNodeSettingsCopy::Group group) {
    using enum CNodeSettingsCopy::Group;
    return group == Basic     ? sdk::NodeInfoType::Basic
           : group == Options ? sdk::NodeInfoType::Options
                              : sdk::NodeInfoType::Sensor;
}

}  // namespace

CNodeSettingsCopy::CNodeSettingsCopy(const Context& context, NodeId node)
    : m_context(context), m_node(node), m_record(context.session.Portiva().get_NodeInfo()) {}

bool CNodeSettingsCopy::LoadBasic() {
    const ResultCode code = m_record->GetNodeInfo(m_node, sdk::NodeInfoType::Basic);
    m_loaded[Index(Group::Basic)] = code == kOk;
    if (code != kOk) {
        m_context.errors.ShowNodeError(
            QObject::tr("Failed to retrieve terminal information. (Terminal ID: %1)").arg(m_node), m_node, code);
    }
    return code == kOk;
}

bool CNodeSettingsCopy::Load(Group group) {
    if (IsLoaded(group)) return true;
    const ResultCode code = m_record->GetNodeInfo(m_node, TypeOf(group));
    if (code != kOk) {
        m_lastError = code;
        return false;
    }
    m_loaded[Index(group)] = true;
    return true;
}

bool CNodeSettingsCopy::HasPendingChanges() const {
    return std::ranges::any_of(m_modified, std::identity());
}

bool CNodeSettingsCopy::SaveChanges() {
    return Send(Group::Basic, QObject::tr("Failed to update terminal information. (Terminal ID: %1)")) &&
           Send(Group::Options, QObject::tr("Failed to update terminal options. (Terminal ID: %1)")) &&
           Send(Group::Sensor, QObject::tr("Failed to update terminal fingerprint settings. (Terminal ID: %1)"));
}

bool CNodeSettingsCopy::Send(Group group, const QString& failure) {
    if (!IsLoaded(group) || !IsModified(group)) return true;
    const ResultCode code = m_record->UpdateNodeInfo(m_node, TypeOf(group));
    if (code != kOk) {
        m_context.errors.ShowNodeError(failure.arg(m_node), m_node, code);
        return false;
    }
    m_modified[Index(group)] = false;
    return true;
}

ui::NodeState CNodeSettingsCopy::State() const {
    return {.status = m_record->get_NodeStatus(), .flags = m_record->get_NodeStatusExt()};
}

QString CNodeSettingsCopy::FirmwareText() const {
    const std::int32_t version = m_record->get_FirmwareVersion();
    const int buildDigits = CTerminalModel(HardwareId()).Is(CTerminalModel::kLfdModel) ? 4 : 2;
    return QString("%1.%2 - %3")
        .arg(version / kFirmwareScale)
        .arg(version % kFirmwareScale, 3, 10, QChar('0'))
        .arg(m_record->get_FwMinorVersion(), buildDigits, 10, QChar('0'));
}

}  // namespace gk::console
