#pragma once

#include <QGroupBox>
#include <QLineEdit>

#include "console/operations/attendance_menu.h"
#include "ui/message_boxes.h"
#include "ui/report_list.h"

namespace gk::console {

/// One menu of a time-and-attendance terminal as the operator edits it: up to ten entries, numbered from the menu's
/// first number in the list's order, so that only the last one can go.
class CMenuListGroup final : public QGroupBox {
    Q_OBJECT

public:
    CMenuListGroup(AttendanceMenu menu, const QString& title, ui::CMessageBoxes& messages);

    void SetEntries(std::vector<MenuEntry> entries);
    std::vector<MenuEntry> Entries() const;

    AttendanceMenu Menu() const { return m_menu; }

signals:
    /// The operator has added, renamed or removed an entry.
    void Edited();

private:
    void Add();
    void Modify();
    void Delete();
    /// The row that the boxes show, if one is selected.
    std::optional<int> Marked() const;
    void ShowInBoxes(const MenuEntry* entry);

    AttendanceMenu m_menu;
    ui::CMessageBoxes& m_messages;
    ui::CReportList<MenuEntry>* m_list;
    QLineEdit* m_number;
    QLineEdit* m_name;
};

}  // namespace gk::console
