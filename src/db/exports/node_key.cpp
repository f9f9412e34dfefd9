#include "db/exports/node_key.h"

#include <fmt/format.h>

namespace gk::db {

ColumnValues NodeKey::WithUser(const char* userid) const {
    ColumnValues key = Server() + IdOrAny("nodeid", nodeid);
    if (Required(userid) != '\0') key.push_back({"userid", PadUserId(userid)});
    return key;
}

FailureNote NodeKey::Note(std::string_view operation, const char* userid) const {
    return {fmt::format("{}..User[{}]..Node[{}]..", operation, TextOrEmpty(userid), nodeid)};
}

void ReleaseLinks(const CStore& store, const ColumnValues& key, bool force,
                  std::initializer_list<std::string_view> others) {
    if (!force) {
        Require(!store.Exists(HVGK_TERMINALUSER, key), GKDBSVR_ERR_TERMINALUSER_EXIST);
        return;
    }
    store.Delete(HVGK_TERMINALUSER, key);
    for (const std::string_view table : others)
        store.Delete(table, key);
}

}  // namespace gk::db
