#include "console/operations/menu_list_group.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>

#include "console/operations/menu_entry_dlg.h"
#include "ui/forms.h"

namespace gk::console {
namespace {

constexpr int kNumberWidth = 70;
constexpr int kNameWidth = 250;
constexpr int kVisibleEntries = 6;

ui::TableLayout<MenuEntry> MenuColumns() {
    return {.id = [](const MenuEntry& entry) { return QVariant(entry.number); },
            .columns = {{.title = QObject::tr("Menu No."), .width = kNumberWidth, .text = &MenuEntry::NumberText},
                        {.title = QObject::tr("Menu Name"), .width = kNameWidth, .text = &MenuEntry::name}}};
}

}  // namespace

CMenuListGroup::CMenuListGroup(AttendanceMenu menu, const QString& title, ui::CMessageBoxes& messages)
    : QGroupBox(title),
      m_menu(menu),
      m_messages(messages),
      m_list(new ui::CReportList<MenuEntry>(MenuColumns())),
      m_number(new QLineEdit),
      // Only the attendance box keeps to the characters of a name; in both, a name is at most what an item holds.
      m_name(new ui::CFilteredEdit(
          menu == AttendanceMenu::Attendance ? ui::Characters::TerminalName : ui::Characters::Any, kMenuNameLength)) {
    const QString name = menu == AttendanceMenu::Attendance ? "attendance" : "closingTime";
    setObjectName(name + "Group");
    m_list->setObjectName(name);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumWidth(m_list->sizeHint().width() + m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    m_list->setMinimumHeight(m_list->verticalHeader()->defaultSectionSize() * (kVisibleEntries + 1));
    m_number->setReadOnly(true);

    auto* add = new QPushButton(tr("Add"));
    auto* modify = new QPushButton(tr("Modify"));
    auto* remove = new QPushButton(tr("Delete"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, modify, remove}) {
        ui::PressOnlyWhenFocused(*button);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(buttons);
    auto* boxes = new QFormLayout;
    boxes->addRow(tr("Menu No."), m_number);
    boxes->addRow(tr("Menu Name"), m_name);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(boxes);

    connect(add, &QPushButton::clicked, this, &CMenuListGroup::Add);
    connect(modify, &QPushButton::clicked, this, &CMenuListGroup::Modify);
    connect(remove, &QPushButton::clicked, this, &CMenuListGroup::Delete);
    connect(m_list, &ui::CReportListCtrl::SelectionChanged, this, [this] {
        const std::optional<int> marked = Marked();
        ShowInBoxes(marked ? &m_list->Model().At(*marked) : nullptr);
    });
}

void CMenuListGroup::SetEntries(std::vector<MenuEntry> entries) {
    m_list->Model().Assign(std::move(entries));
    ShowInBoxes(nullptr);
}

std::vector<MenuEntry> CMenuListGroup::Entries() const {
    return {m_list->Model().Rows().begin(), m_list->Model().Rows().end()};
}

void CMenuListGroup::Add() {
    const int count = m_list->Model().rowCount();
    if (count >= kMenuEntries) return m_messages.Warn(tr("you can add the menu of the Maximum 20."));
    const int number = FirstMenuNumber(m_menu) + count;
    CMenuEntryDlg dialog(CMenuEntryDlg::Mode::Add, number, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (dialog.Name().isEmpty()) return m_messages.Warn(tr("Menu name have to exist."));
    m_list->Model().Append({{.number = number, .name = dialog.Name()}});
    m_list->SelectRange(count);
    ShowInBoxes(&m_list->Model().At(count));
    emit Edited();
}

void CMenuListGroup::Modify() {
    const std::optional<int> marked = Marked();
    if (!marked) return m_messages.Warn(tr("Setect to modify menu item."));
    if (m_name->text().isEmpty()) return m_messages.Warn(tr("Menu name have to exist."));
    MenuEntry entry = m_list->Model().At(*marked);
    CMenuEntryDlg dialog(CMenuEntryDlg::Mode::Modify, entry.number, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (dialog.Name().isEmpty()) return m_messages.Warn(tr("Menu name have to exist."));
    entry.name = dialog.Name();
    ShowInBoxes(&entry);
    m_list->Model().Replace(*marked, std::move(entry));
    emit Edited();
}

void CMenuListGroup::Delete() {
    const std::optional<int> marked = Marked();
    if (!marked) return m_messages.Warn(tr("Select to delete menu item."));
    // The entries are numbered by their places: a gap would renumber those after it.
    if (*marked != m_list->Model().rowCount() - 1) return m_messages.Warn(tr("You can delete only last menu no."));
    m_list->Model().Truncate(*marked);
    ShowInBoxes(nullptr);
    emit Edited();
}

std::optional<int> CMenuListGroup::Marked() const {
    const std::vector<int> selected = m_list->SelectedRows();
    if (selected.empty()) return std::nullopt;
    return selected.front();
}

void CMenuListGroup::ShowInBoxes(const MenuEntry* entry) {
    if (!entry) {
        m_number->clear();
        m_name->clear();
        return;
    }
    // The attendance box shows the bare number, the closing-time box the number as the list shows it.
    m_number->setText(m_menu == AttendanceMenu::Attendance ? QString::number(entry->number) : entry->NumberText());
    m_name->setText(entry->name);
}

}  // namespace gk::console
