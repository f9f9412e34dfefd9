#pragma once

#include <gmock/gmock.h>

#include "console/shared/node_runner.h"
#include "testkit/client/site_client.h"
#include "tests/console/shared/screen_test.h"

namespace gk::testkit {

/// A site with virtual terminals, and the console's terminal view on show, from which a test opens one of the dialogs
/// that act on several terminals.
class COperationTest : public CScreenTest {
protected:
    explicit COperationTest(std::initializer_list<NodeId> nodes = {1, 2, 3}) {
        for (const NodeId node : nodes) {
            m_doors[node] = &m_site.AddTerminal({.node = node});
        }
    }

    /// The terminal view, with these terminals selected.
    void ShowTerminals(const std::vector<NodeId>& selected, const ConsoleSetup& setup = {},
                       std::string_view operatorId = CSite::kManagerId) {
        ui::CReportListCtrl& view = Open("Terminal Management", setup, operatorId);
        view.clearSelection();
        for (const NodeId node : selected) {
            const QModelIndex row = view.model()->index(m_console->Context().views.Terminals()->FindRow(node), 0);
            view.selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    /// An operator, "0002" unless named, whose privilege has these rights in the terminal area, over these terminals.
    void AddScopedOperator(Right rights, const std::vector<NodeId>& nodes, std::string_view id = "0002") {
        CSiteClient manager(m_site);
        const std::int32_t privilege = manager.AddPrivilege({.terminal = static_cast<std::uint32_t>(rights)});
        manager.AddUser(
            {.id = std::string(id), .password = std::string(CSite::kManagerPassword), .privilege = privilege});
        for (const NodeId node : nodes) {
            ASSERT_EQ(manager->get_PrivInfo()->AddNodeToPrivNode(privilege, node), kOk);
        }
    }

    /// Each row's ID, tick and result, in the order of the IDs.
    static QStringList Rows(const console::CNodeRunner& runner) {
        QStringList rows;
        for (const console::RunnerRow& row : runner.List().Model().Rows()) {
            rows.append(QString("%1 %2 %3").arg(row.node.id).arg(row.checked ? "[x]" : "[ ]", row.result).trimmed());
        }
        rows.sort();
        return rows;
    }

    CVirtualTerminal& Door(NodeId node) { return *m_doors.at(node); }

    std::map<NodeId, CVirtualTerminal*> m_doors;
};

}  // namespace gk::testkit
