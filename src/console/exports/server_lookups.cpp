#include "console/exports/server_lookups.h"

#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "ui/text.h"

namespace gk::console {

Lookup JudgeLookup(const Context& context, ResultCode code) {
    if (code == kOk) return Lookup::Found;
    if (code == GKDBSVR_ERR_NODATA_QUERIED) return Lookup::Missing;
    context.errors.ShowListError(code);
    return Lookup::Failed;
}

QString CExportLookups::NodeName(NodeId node) {
    return Remember(m_nodeNames, std::to_string(node), [&](QString& name) {
        const auto nodes = m_context.session.Portiva().get_NodeInfo();
        const ResultCode code = nodes->GetNodeInfo(node, sdk::NodeInfoType::Basic);
        if (code == kOk) name = ui::ToQString(nodes->get_NodeName());
        return code;
    });
}

QString CExportLookups::EmployeeNo(const std::string& userId) {
    return Remember(m_employeeNos, userId, [&](QString& number) {
        const auto users = m_context.session.Portiva().get_UserInfo();
        const ResultCode code = users->GetUserInfo(userId);
        if (code == kOk) number = ui::ToQString(users->get_EmployeeNo());
        return code;
    });
}

QString CExportLookups::Remember(std::map<std::string, QString>& cache, const std::string& key, auto ask) {
    if (m_failed) return {};
    if (const auto known = cache.find(key); known != cache.end()) return known->second;

    QString value;
    if (JudgeLookup(m_context, ask(value)) == Lookup::Failed) {
        m_failed = true;
        return {};
    }
    return cache[key] = value;
}

}  // namespace gk::console
