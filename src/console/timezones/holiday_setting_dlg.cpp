#include "console/timezones/holiday_setting_dlg.h"

#include <algorithm>

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/shared/timezone_binding.h"
#include "console/shell/session/timezone_cache.h"
#include "console/timezones/holiday_add_dlg.h"
#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::console {

CHolidaySettingDlg::CHolidaySettingDlg(const Context& context, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_copy(context.timezones.Set()),
      m_lists(new ui::CReportList<ListRow>(
          {.id = [](const ListRow& row) { return QVariant(row.code); },
           .columns = {{.title = tr("List code"), .width = 80, .number = [](const ListRow& row) { return row.code; }},
                       {.title = tr("List name"), .width = 140, .text = &ListRow::name}}})),
      m_dates(MakeDateList(tr("Holiday list"), 100)),
      m_code(new QLineEdit),
      m_name(new QLineEdit) {
    setWindowTitle(tr("Setting holiday list"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_lists, 0, 0, 2, 1);
    auto* form = new QFormLayout;
    for (QLineEdit* edit : {m_code, m_name}) {
        edit->setReadOnly(true);
    }
    form->addRow(tr("List code:"), m_code);
    ui::FitWidthTo(*m_name, CHolidayAddDlg::kNameLength);
    form->addRow(tr("List name:"), m_name);
    layout->addLayout(form, 0, 1);
    layout->addWidget(m_dates, 1, 1);
    auto* modify = new QPushButton(tr("Modify..."));
    ui::PressOnlyWhenFocused(*modify);
    auto* buttons = ui::MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->addButton(modify, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons, 2, 0, 1, 2);

    connect(modify, &QPushButton::clicked, this, &CHolidaySettingDlg::OnModify);
    connect(m_lists, &ui::CReportListCtrl::RowOpened, this, &CHolidaySettingDlg::OnModify);
    connect(m_lists, &ui::CReportListCtrl::SelectionChanged, this, &CHolidaySettingDlg::ShowList);
    m_lists->SortColumn(0);
    Fill();
    m_lists->SelectRange(0);
}

void CHolidaySettingDlg::Fill() {
    std::vector<ListRow> rows;
    for (std::uint32_t place = 0; place < std::min<std::uint32_t>(m_copy.holidayCount, kTimezoneCount); ++place) {
        rows.push_back({m_copy.holidays[place].code, ui::ToQString(m_copy.holidays[place].name.View())});
    }
    m_lists->Model().Assign(std::move(rows));
}

void CHolidaySettingDlg::ShowList() {
    const auto rows = m_lists->Selected();
    if (rows.empty()) return;
    m_code->setText(QString::number(rows.front().code));
    m_name->setText(rows.front().name);
    m_dates->Model().Assign(DatesOf(FindHolidayList(m_copy, rows.front().code), m_context.edition));
}

void CHolidaySettingDlg::OnModify() {
    const auto rows = m_lists->Selected();
    if (rows.empty()) return;
    const std::uint32_t code = rows.front().code;
    const auto holidays = std::ranges::find(m_copy.holidays, code, &GKHolidayList::code);
    if (holidays == m_copy.holidays.end()) return;
    CHolidayAddDlg edit(m_context, *holidays, this);
    if (edit.exec() != QDialog::Accepted) return;
    Fill();
    m_lists->SelectId(code);
    ShowList();
}

void CHolidaySettingDlg::accept() {
    m_context.timezones.Set() = m_copy;
    QDialog::accept();
}

}  // namespace gk::console
