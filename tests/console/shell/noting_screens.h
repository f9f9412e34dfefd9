#pragma once

#include "console/shell/frame/screens.h"
#include "console/shell/lists/node_list.h"
#include "console/shell/lists/server_reads.h"
#include "console/shell/lists/user_list_loader.h"
#include "ui/client/display_texts.h"
#include "ui/report_list.h"

namespace gk::console {

/// A view of real rows whose operations only note what the shell has asked of them.
template <class Row>
class CNotingView final : public CView {
public:
    using Loader = std::function<std::optional<std::vector<Row>>(const SearchSettings&)>;

    CNotingView(const Context& context, ui::TableLayout<Row> layout, Loader loader, QStringList& notes)
        : CView(context, new ui::CReportList<Row>(std::move(layout))), m_loader(std::move(loader)), m_notes(notes) {
        List().SortColumn(0);
    }

    void ReloadRow(const QVariant& id) override { m_notes.append("reload " + id.toString()); }

    ViewOperations Operations() override {
        return {
            .search = [this] { m_notes.append("search"); },
            .enroll = [this] { m_notes.append("enroll"); },
            .remove =
                [this](const QVariantList& ids) { m_notes.append("delete " + QVariant(ids).toStringList().join(' ')); },
            .properties = [this](const QVariant& id) { m_notes.append("properties " + id.toString()); },
            .exportList = [this](const ExportRequest& request) { m_notes.append("export " + request.path); }};
    }

protected:
    void Load() override {
        static_cast<ui::CReportList<Row>&>(List()).Model().Assign(m_loader(m_search).value_or(std::vector<Row>()));
    }

private:
    Loader m_loader;
    QStringList& m_notes;
};

/// Users, terminals, and the users again in the places of the authentication log and the privileges.
inline Screens NotingScreens(QStringList& notes) {
    const auto users = [&notes](const Context& context) {
        const auto shownId = [&](const UserRow& row) {
            return ui::MaskedUserId(row.id.toStdString(), context.edition);
        };
        const auto load = [&](const SearchSettings& search) {
            return CUserListLoader(context).Start(
                {.search = static_cast<UserSearch>(search.type), .keyword = search.keyword});
        };
        return std::make_unique<CNotingView<UserRow>>(
            context,
            ui::TableLayout<UserRow>{.id = &UserRow::id, .columns = {{.text = shownId}, {.text = &UserRow::name}}},
            load, notes);
    };
    const auto terminals = [&notes](const Context& context) {
        const auto load = [&](const SearchSettings&) { return LoadNodeList(context, NodeLayout::Overview); };
        return std::make_unique<CNotingView<NodeRow>>(context, NodeColumns(NodeLayout::Overview), load, notes);
    };
    return {.views = {{ViewId::Users, users},
                      {ViewId::Terminals, terminals},
                      {ViewId::LoginLog, users},
                      {ViewId::Privileges, users}},
            .synchronizeNode = [&notes](const Invocation&, NodeId node) {
                notes.append(QString("synchronize %1").arg(node));
            }};
}

}  // namespace gk::console
