#include "console/privileges/delete_privileges.h"

#include "console/shell/session/server_session.h"
#include "protocol/privilege_records.h"

namespace gk::console {

BatchJob DeletePrivileges(const Context& context, const QVariantList& ids,
                          const std::function<void(std::int32_t privilege)>& deleted) {
    const auto server = context.session.Portiva().get_PrivInfo();
    BatchPhase phase{.status = QObject::tr("Removing the privilege information selected... (Privilege ID: %d)"),
                     .failure = QObject::tr("Failed to delete privilege information. (privilege ID: %d)"),
                     .changed = [deleted](const BatchItem& item) { deleted(item.record); }};
    phase.call = [server](const BatchItem& item, bool force) {
        return ReplyOf(*server, server->DeletePrivInfo(item.record, force));
    };
    phase.policy.dependents = {
        .code = GKDBSVR_ERR_PRIVSCOPE_EXIST,
        .text = QObject::tr("The selected privliege includes some user or terminal information.\nIf you continue, all "
                            "user information in the privilege will be lost. (Privilege ID: %d)\n\nDo you want to "
                            "continue?")};
    // The built-in privileges cannot be deleted, so they are never sent.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        if (HasScope(id->toInt())) phase.items.push_back({.record = id->toInt()});
    }
    return {.phases = {std::move(phase)}, .result = QObject::tr("The result of delete privilege.")};
}

}  // namespace gk::console
