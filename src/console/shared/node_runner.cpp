#include "console/shared/node_runner.h"

#include <algorithm>

#include <QBoxLayout>

#include "console/shell/frame/views.h"
#include "console/shell/session/error_reporter.h"

namespace gk::console {
namespace {

constexpr int kResultWidth = 100;

/// The columns of the layout, on the terminal of a runner's row, with the tick box in the first and the result last.
/// A column of text shows the row's own text for it where it has one.
ui::TableLayout<RunnerRow> RunnerColumns(NodeLayout layout) {
    ui::TableLayout<RunnerRow> table{.id = [](const RunnerRow& row) { return QVariant(row.node.id); }};
    for (const ui::Column<NodeRow>& column : NodeColumns(layout).columns) {
        const int place = static_cast<int>(table.columns.size());
        ui::Column<RunnerRow>& own = table.columns.emplace_back(ui::Column<RunnerRow>{column.title, column.width});
        if (column.text) {
            own.text = [text = column.text, place](const RunnerRow& row) {
                const auto cell = row.cells.find(place);
                return cell == row.cells.end() ? text(row.node) : cell->second;
            };
        }
        if (column.number) own.number = [number = column.number](const RunnerRow& row) { return number(row.node); };
        if (column.icon) own.icon = [icon = column.icon](const RunnerRow& row) { return icon(row.node); };
    }
    table.columns.front().checked = &RunnerRow::checked;
    table.columns.push_back({.title = QObject::tr("Result"), .width = kResultWidth, .text = &RunnerRow::result});
    return table;
}

}  // namespace

CNodeRunner::CNodeRunner(const Context& context, Options options, QWidget* parent)
    : QWidget(parent),
      m_context(context),
      m_options(std::move(options)),
      m_list(new ui::CReportList<RunnerRow>(RunnerColumns(m_options.layout))),
      m_selectAll(new QCheckBox(m_options.selectAllText)) {
    if (!m_options.failureText) m_options.failureText = FailText;
    m_list->SortColumn(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    auto* caption = new QLabel(tr("Terminal List"));
    caption->setBuddy(m_list);
    layout->addWidget(caption);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_selectAll);
    if (m_options.progress) {
        m_progress = new ui::CPercentBar;
        layout->addWidget(m_progress);
    }

    connect(m_selectAll, &QCheckBox::clicked, this,
            [this](bool checked) { EditAll([checked](RunnerRow& row) { row.checked = checked; }); });
    const auto changed = [this] { emit CheckedChanged(); };
    connect(&m_list->Model(), &QAbstractItemModel::dataChanged, this, changed);
    connect(&m_list->Model(), &QAbstractItemModel::modelReset, this, changed);
    connect(&m_list->Model(), &QAbstractItemModel::rowsRemoved, this, changed);

    m_queueTimer.setSingleShot(true);
    connect(&m_queueTimer, &QTimer::timeout, this, &CNodeRunner::Step);
}

bool CNodeRunner::Fill() {
    if (!Load(m_options.layout)) return false;

    m_viewSelection.clear();
    if (m_context.views.CurrentId() == ViewId::Terminals) {
        for (const QVariant& id : m_context.views.Current()->SelectedIds()) {
            m_viewSelection.push_back(id.toInt());
        }
    }
    QVariantList shown;
    for (const NodeId node : m_viewSelection) {
        EditRow(node, [](RunnerRow& row) { row.checked = true; });
        if (m_list->Model().FindRow(node) >= 0) shown.append(node);
    }
    // Selected in the list as in the view, the last of them in sight and current. A list of one selection keeps the
    // last of them only.
    const QItemSelectionModel::SelectionFlag adding = m_list->selectionMode() == QAbstractItemView::SingleSelection
                                                          ? QItemSelectionModel::ClearAndSelect
                                                          : QItemSelectionModel::Select;
    for (const QVariant& id : shown) {
        const int row = m_list->Model().FindRow(id);
        m_list->selectionModel()->select(m_list->model()->index(row, 0), adding | QItemSelectionModel::Rows);
        m_list->selectionModel()->setCurrentIndex(m_list->model()->index(row, 0), QItemSelectionModel::NoUpdate);
        m_list->scrollTo(m_list->model()->index(row, 0));
    }
    return true;
}

bool CNodeRunner::Initialize() {
    Stop();
    if (m_retryButton) m_retryButton->setText(tr("&Apply"));
    m_selectAll->setChecked(false);
    if (m_progress) m_progress->Clear();
    if (m_options.initializeLayout) return Load(*m_options.initializeLayout);
    EditAll([](RunnerRow& row) {
        row.checked = false;
        row.result.clear();
    });
    return true;
}

bool CNodeRunner::HasChecked() const {
    return std::ranges::any_of(m_list->Model().Rows(), &RunnerRow::checked);
}

void CNodeRunner::Run(Operation operation) {
    if (IsRunning()) return;
    m_queue.clear();
    for (const RunnerRow& row : m_list->Model().Rows()) {
        if (row.checked) m_queue.push_back(row.node.id);
    }
    if (m_queue.empty()) return;
    // What they say now is about to be out of date.
    for (const NodeId node : m_queue) {
        EditRow(node, [](RunnerRow& row) { row.result.clear(); });
    }

    m_operation = std::move(operation);
    m_total = static_cast<int>(m_queue.size());
    m_done = 0;
    m_failed = false;
    if (m_progress) m_progress->Start(m_total);
    if (m_options.queued) return m_queueTimer.start(0);
    while (IsRunning()) {
        Step();
    }
}

void CNodeRunner::Stop() {
    if (!IsRunning()) return;
    m_queueTimer.stop();
    End();
}

void CNodeRunner::EditRow(NodeId node, const std::function<void(RunnerRow&)>& change) {
    const int place = m_list->Model().FindRow(node);
    if (place < 0) return;
    RunnerRow row = m_list->Model().At(place);
    change(row);
    m_list->Model().Replace(place, std::move(row));
}

QString CNodeRunner::FailText(ResultCode) {
    return tr("Fail");
}

QString CNodeRunner::FailTextWithCode(ResultCode code) {
    return QString("%1(0x%2)").arg(tr("Fail")).arg(code, 0, 16);
}

bool CNodeRunner::Load(NodeLayout layout) {
    std::optional<std::vector<NodeRow>> terminals = LoadNodeList(m_context, layout);
    if (!terminals) return false;
    std::vector<RunnerRow> rows;
    rows.reserve(terminals->size());
    for (NodeRow& terminal : *terminals) {
        rows.push_back({.node = std::move(terminal)});
    }
    m_list->Model().Assign(std::move(rows));
    return true;
}

void CNodeRunner::EditAll(const std::function<void(RunnerRow&)>& change) {
    for (int place = 0; place < m_list->Model().rowCount(); ++place) {
        RunnerRow row = m_list->Model().At(place);
        change(row);
        m_list->Model().Replace(place, std::move(row));
    }
}

void CNodeRunner::Step() {
    if (m_queue.empty()) return End();
    const NodeId node = m_queue.front();
    m_queue.pop_front();
    // A row may have gone with a new list; its terminal is then no longer the operator's choice.
    if (m_list->Model().FindRow(node) < 0) return Step();

    if (m_options.queued) {
        EditRow(node, [](RunnerRow& row) { row.result = tr("In progress"); });
        m_list->SelectId(node);
    }
    window()->repaint();
    Conclude(node, m_operation(node));
    if (IsRunning() && m_options.queued) m_queueTimer.start(0);
}

void CNodeRunner::Conclude(NodeId node, const Outcome& outcome) {
    const ResultCode code = outcome.code;
    const MissingRight rule = outcome.missingRight.value_or(m_options.missingRight);
    if (code == GKPVAPI_ERROR_NOPRIVILEGE && rule == MissingRight::EndsRun) {
        EditRow(node, [](RunnerRow& row) { row.result.clear(); });
        m_context.errors.ShowError({}, code);
        m_queue.clear();
        End();
        return;
    }
    if (code != kOk) m_failed = true;
    EditRow(node, [&](RunnerRow& row) {
        row.checked = code != kOk;
        row.result = code == kOk ? tr("Success") : m_options.failureText(code);
    });
    ++m_done;
    ShowProgress();
    emit RowDone(node, code);
}

void CNodeRunner::ShowProgress() {
    if (m_progress) m_progress->Show(m_done);
}

void CNodeRunner::End() {
    m_operation = nullptr;
    m_queue.clear();
    if (m_options.queued) m_list->clearSelection();
    m_selectAll->setChecked(false);
    if (m_failed && m_retryButton) m_retryButton->setText(tr("&Retry"));
    emit Finished(m_failed);
}

}  // namespace gk::console
