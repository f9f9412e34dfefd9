#include "server/users/loader.h"

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/user_lists.h"
#include "server/core/service_host.h"
#include "server/core/watchdog_link.h"
#include "server/observer.h"
#include "server/storage/database.h"
#include "server/terminals/terminal_registry.h"
#include "server/users/user_cache.h"

namespace gk::server {
namespace {

// A row with fingerprints has four kilobytes, and the driver holds a copy of every page.
constexpr std::int32_t kUsersPerPage = 1000;

class CLoader {
public:
    CLoader(const Services& services, CDatabase& database, CServerObserver& observer, const std::stop_token& stop)
        : m_services(services), m_handle(database.Handle()), m_observer(observer), m_stop(stop) {}

    ResultCode LoadUsers() {
        const GKDB_USERQUERY query{.listtype = UserListType::FullRecords};
        std::int32_t total = 0;
        if (const ResultCode result = db::GKDB_GetUserCount(m_handle, &query, &total, nullptr); result != kOk) {
            return result;
        }

        m_observer.OnLoadingProgress(LoadingStage::Users, 0, total);
        std::vector<UserRecordRow> page;
        for (std::int32_t done = 0; done < total;) {
            if (const ResultCode result = Fetch(query, done, kUsersPerPage, page); result != kOk) return result;
            if (page.empty()) return GKDBSVR_ERR_NODATA_QUERIED;
            for (const UserRecordRow& row : page) {
                if (m_stop.stop_requested()) return GKSERVER_ERROR_USERSTOP;
                m_services.watchdog.BeatAt(done);
                if (m_editor.Add(row.user, row.fingerprint.fir) != kOk) {
                    m_services.host.Report(Notice::UserNotLoaded, row.user.userid);
                }
                m_observer.OnLoadingProgress(LoadingStage::Users, ++done, total);
            }
        }
        return kOk;
    }

    /// A terminal that cannot be read stays unregistered, and one whose links cannot be read admits nobody.
    ResultCode LoadTerminals() {
        for (NodeId node = 1; node <= kMaxNodeId; ++node) {
            if (m_stop.stop_requested()) return GKSERVER_ERROR_USERSTOP;
            if (LoadTerminal(node)) LoadLinks(node);
            m_observer.OnLoadingProgress(LoadingStage::Terminals, node, kMaxNodeId);
        }
        return kOk;
    }

private:
    template <class Row>
    ResultCode Fetch(const GKDB_USERQUERY& query, std::int32_t start, std::int32_t max, std::vector<Row>& rows) const {
        rows.resize(max);
        std::int32_t fetched = 0;
        const ResultCode result = db::GKDB_GetUserListEx(m_handle, &query, start, max, rows.data(), &fetched, nullptr);
        rows.resize(result == kOk ? fetched : 0);
        return result;
    }

    bool LoadTerminal(NodeId node) const {
        GKDB_NODEINFO row;
        if (db::GKDB_GetNodeInfo(m_handle, node, &row, nullptr) != kOk) return false;
        std::int32_t hardwareType = 0;
        db::GKDB_GetHardwareID(m_handle, node, &hardwareType, nullptr);

        m_services.terminals.Update(node, [&](NodeState& state) {
            state.registered = row.status != NodeStatus::None;
            state.status = state.registered ? NodeStatus::NotConnected : NodeStatus::None;
            state.registeredAddress = state.login.address = row.macaddr;
            state.model = CTerminalModel(hardwareType);
        });
        return true;
    }

    void LoadLinks(NodeId node) {
        GKDB_USERQUERY query{.listtype = UserListType::LinksWithTimezone, .searchtype = UserSearch::Node};
        query.keyword = std::to_string(node);
        std::int32_t count = 0;
        if (db::GKDB_GetUserCount(m_handle, &query, &count, nullptr) != kOk || count == 0) return;

        m_services.watchdog.Beat();
        std::vector<UserLinkRow> rows;
        Fetch(query, 0, count, rows);
        for (const UserLinkRow& row : rows) {
            m_editor.SetLink(row.userid, node,
                             TerminalLink{.master = row.master != 0,
                                          .reserved = row.reserve != 0,
                                          .saved = row.saved != 0,
                                          .timezoneCode = static_cast<std::uint8_t>(row.tzcode)});
        }
    }

    const Services& m_services;
    const db::GKDB_HANDLE m_handle;
    CServerObserver& m_observer;
    const std::stop_token& m_stop;
    CUserCache::CEditor m_editor = m_services.users.Edit();
};

}  // namespace

ResultCode LoadUsersAndTerminals(const Services& services, CDatabase& database, CServerObserver& observer,
                                 const std::stop_token& stop) {
    observer.OnLoadingBegun(services.settings);
    CLoader loader(services, database, observer, stop);
    ResultCode result = loader.LoadUsers();
    if (result == kOk) result = loader.LoadTerminals();
    observer.OnLoadingEnded();
    return result;
}

}  // namespace gk::server
