#include "console/timezones/timezone_setting_dlg.h"

#include <QFormLayout>
#include <QGridLayout>

#include "console/shared/timezone_binding.h"
#include "console/shell/frame/views.h"
#include "console/shell/lists/node_list.h"
#include "console/shell/session/server_session.h"
#include "console/shell/session/timezone_cache.h"
#include "console/timezones/holiday_setting_dlg.h"
#include "console/timezones/timezone_modify_dlg.h"
#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::console {
namespace {}  // namespace

CTimezoneSettingDlg::CTimezoneSettingDlg(const Context& context, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_list(new ui::CReportList<TimezoneRow>(
          {.id = [](const TimezoneRow& row) { return QVariant(row.code); },
           .columns =
               {{.title = tr("Timezone code"), .width = 90, .number = [](const TimezoneRow& row) { return row.code; }},
                {.title = tr("Timezone name"), .width = 120, .text = &TimezoneRow::name},
                {.title = tr("Holiday list code"),
                 .width = 120,
                 .number = [](const TimezoneRow& row) { return row.holidayCode; }}}})),
      m_dates(MakeDateList(tr("Holiday list"), 150)),
      m_version(ui::MakeShownField()),
      m_code(ui::MakeShownField()),
      m_name(ui::MakeShownField()),
      m_holidayCode(ui::MakeShownField()),
      m_grid(new ui::CTimezoneGrid) {
    setWindowTitle(tr("Timezone Setting"));
    auto* layout = new QGridLayout(this);
    m_list->setMinimumWidth(m_list->sizeHint().width());
    layout->addWidget(m_list, 0, 0, 2, 1);
    auto* form = new QFormLayout;
    form->addRow(tr("Version:"), m_version);
    form->addRow(tr("Timezone code:"), m_code);
    ui::FitWidthTo(*m_name, CTimezoneModifyDlg::kNameLength);
    form->addRow(tr("Timezone name:"), m_name);
    form->addRow(tr("Holiday list code:"), m_holidayCode);
    layout->addLayout(form, 0, 1);
    layout->addWidget(m_dates, 1, 1);
    m_grid->SetLocked(true);
    layout->addWidget(m_grid, 2, 0, 1, 2);

    auto* buttons = ui::MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setEnabled(false);
    auto* modify = buttons->addButton(tr("Modify timezone..."), QDialogButtonBox::ActionRole);
    auto* holidays = buttons->addButton(tr("Setting holiday list..."), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons, 3, 0, 1, 2);
    connect(modify, &QPushButton::clicked, this, &CTimezoneSettingDlg::OnModify);
    connect(holidays, &QPushButton::clicked, this, &CTimezoneSettingDlg::OnHolidays);
    connect(m_list, &ui::CReportListCtrl::RowOpened, this, &CTimezoneSettingDlg::OnModify);
    connect(m_list, &ui::CReportListCtrl::SelectionChanged, this, &CTimezoneSettingDlg::ShowTimezone);
    m_list->SortColumn(0);
}

void CTimezoneSettingDlg::Run() {
    if (!m_context.session.IsSuperManager()) {
        m_context.messages.Warn(
            tr("you don't have the privilege about this function. \n\nPlease ask the system administrator."));
        return;
    }
    if (m_context.timezones.LoadTimezones() != kOk) return;
    m_version->setText(QString::number(m_context.timezones.Set().version));
    Fill();
    m_list->SelectRange(0);
    exec();
}

void CTimezoneSettingDlg::Fill() {
    const GKTimezoneTable2& set = m_context.timezones.Set();
    std::vector<TimezoneRow> rows;
    for (std::size_t place = 0; place < std::min<std::size_t>(set.timezoneCount, kTimezoneCount); ++place) {
        const GKTimezone2& timezone = set.timezones[place];
        rows.push_back({place, timezone.code, ui::ToQString(timezone.name.View()), timezone.holidayCode});
    }
    m_list->Model().Assign(std::move(rows));
}

void CTimezoneSettingDlg::ShowTimezone() {
    const auto rows = m_list->Selected();
    if (rows.empty()) return;
    const GKTimezoneTable2& set = m_context.timezones.Set();
    const GKTimezone2& timezone = set.timezones.at(rows.front().index);
    m_code->setText(QString::number(timezone.code));
    m_name->setText(ui::ToQString(timezone.name.View()));
    m_holidayCode->setText(QString::number(timezone.holidayCode));
    const TimezoneMinutes* minutes = FindMinutes(m_context.timezones.Minutes(), timezone.code);
    gk::console::ShowTimezone(*m_grid, timezone, minutes ? *minutes : TimezoneMinutes{});
    m_dates->Model().Assign(DatesOf(FindHolidayList(set, timezone.holidayCode), m_context.edition));
}

void CTimezoneSettingDlg::OnModify() {
    const auto rows = m_list->Selected();
    if (rows.empty()) return;
    CTimezoneModifyDlg modify(m_context, rows.front().index, this);
    if (modify.exec() != QDialog::Accepted) return;
    Fill();
    m_list->SelectId(rows.front().code);
    ShowTimezone();
    m_ok->setEnabled(true);
}

void CTimezoneSettingDlg::OnHolidays() {
    CHolidaySettingDlg holidays(m_context, this);
    if (holidays.exec() != QDialog::Accepted) return;
    m_ok->setEnabled(true);
    ShowTimezone();
}

void CTimezoneSettingDlg::accept() {
    // A set that could not be stored stays here with its edits, for another try.
    if (m_context.timezones.SaveTimezones() != kOk) return;
    PushToTerminals();
    if (CView* terminals = m_context.views.Find(ViewId::Terminals)) terminals->Refresh();
    QDialog::accept();
}

void CTimezoneSettingDlg::PushToTerminals() {
    // The list has reported its own failure; the set is stored all the same.
    const auto nodes = LoadNodeList(m_context, NodeLayout::TimezoneUpdate);
    if (!nodes) return;
    for (const NodeRow& node : *nodes) {
        m_context.timezones.SaveTimezones(node.id);
    }
}

}  // namespace gk::console
