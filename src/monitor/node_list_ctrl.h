#pragma once

#include <vector>

#include <QListView>
#include <QStackedWidget>

#include "protocol/terminal_model.h"
#include "ui/client/node_status.h"
#include "ui/report_list.h"

namespace gk::monitor {

struct NodeRow {
    NodeId id = 0;
    ui::NodeState state;
};

enum class ViewStyle { Details, LargeIcons, SmallIcons };

/// The terminals that work, or those that do not, in the order of their IDs. Both lists are told of every terminal and
/// each keeps its own.
class CNodeListCtrl final : public QStackedWidget {
    Q_OBJECT

public:
    enum class Kind { Normal, Abnormal };

    explicit CNodeListCtrl(Kind kind, QWidget* parent = nullptr);

    void Assign(std::vector<NodeRow> rows);
    void Update(const NodeRow& row);
    void SetViewStyle(ViewStyle style);

signals:
    void NodeOpened(gk::NodeId node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open(int row);
    static ui::TableLayout<NodeRow> Layout(Kind kind);
    bool Belongs(const NodeRow& row) const;

    Kind m_kind;
    ui::CReportList<NodeRow>* m_details;
    QListView* m_icons;  ///< Shares the rows and the selection of `m_details`.
};

}  // namespace gk::monitor
