#include "console/timezones/timezone_modify_dlg.h"

#include <QContextMenuEvent>
#include <QFormLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "console/shell/session/timezone_cache.h"
#include "console/timezones/minute_setting_dlg.h"
#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::console {

CTimezoneModifyDlg::CTimezoneModifyDlg(const Context& context, std::size_t index, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_index(index),
      m_name(new ui::CFilteredEdit(ui::Characters::Any, kNameLength)),
      m_holidays(new QComboBox),
      m_dates(MakeDateList(tr("Holiday list"), 80)),
      m_grid(new ui::CTimezoneGrid) {
    setWindowTitle(tr("Timezone modification"));
    const GKTimezoneTable2& set = context.timezones.Set();
    const GKTimezone2& timezone = set.timezones.at(index);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* form = new QFormLayout;
    auto* code = new QLineEdit(QString::number(timezone.code));
    code->setEnabled(false);
    form->addRow(tr("Timezone code:"), code);
    m_name->setText(ui::ToQString(timezone.name.View()));
    ui::FitWidthTo(*m_name, kNameLength);
    form->addRow(tr("Timezone name:"), m_name);
    form->addRow(tr("Holiday list:"), m_holidays);
    top->addLayout(form);
    m_dates->setMaximumHeight(m_dates->fontMetrics().height() * 6);
    top->addWidget(m_dates);

    m_holidays->addItem(tr("Not selected"), 0);
    for (std::uint32_t place = 0; place < std::min<std::uint32_t>(set.holidayCount, kTimezoneCount); ++place) {
        const GKHolidayList& list = set.holidays[place];
        const QString name = ui::ToQString(list.name.View());
        m_holidays->addItem(name.isEmpty() ? QString::number(list.code) : tr("%1 - %2 ").arg(list.code).arg(name),
                            list.code);
    }
    m_holidays->setCurrentIndex(std::max(m_holidays->findData(timezone.holidayCode), 0));
    connect(m_holidays, &QComboBox::currentIndexChanged, this, &CTimezoneModifyDlg::ShowHolidays);
    ShowHolidays();

    // The legend is also where the operator chooses what a click paints.
    auto* legend = new QHBoxLayout;
    for (QAction* action : m_grid->PaintActions()) {
        auto* button = new QToolButton;
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        legend->addWidget(button);
    }
    legend->addStretch();
    layout->addLayout(legend);
    m_grid->SetPaintValue(ui::CellAccess::Deny);
    const TimezoneMinutes* minutes = FindMinutes(context.timezones.Minutes(), timezone.code);
    ShowTimezone(*m_grid, timezone, minutes ? *minutes : TimezoneMinutes{});
    layout->addWidget(m_grid, 1);
    layout->addWidget(new QLabel(tr("Click the right button of your mouse. Then you can choose a timezone menu.")));
    connect(m_grid, &ui::CTimezoneGrid::CellMenuRequested, this,
            [this](ui::CTimezoneGrid::Cell cell, const QPoint& point) {
                if (!AskMinute(cell)) ShowPaintMenu(point);
            });
    layout->addWidget(ui::MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
}

void CTimezoneModifyDlg::ShowHolidays() {
    const auto code = m_holidays->currentData().toUInt();
    m_dates->Model().Assign(DatesOf(FindHolidayList(m_context.timezones.Set(), code), m_context.edition));
}

bool CTimezoneModifyDlg::AskMinute(ui::CTimezoneGrid::Cell cell) {
    // Only a change of access has a minute; the others are forgotten as soon as the operator looks at the row.
    for (int hour = 0; hour < ui::CTimezoneGrid::kHours; ++hour) {
        if (!m_grid->IsBoundary({cell.row, hour})) m_grid->SetMinute({cell.row, hour}, 0);
    }
    // The last hour gives way to the next day, whose first hour has its own row. A timezone without a code has no
    // minute table to keep a minute in.
    if (cell.hour == ui::CTimezoneGrid::kHours - 1 || !m_grid->IsBoundary(cell)) return false;
    if (!FindMinutes(m_context.timezones.Minutes(), m_context.timezones.Set().timezones.at(m_index).code)) return false;
    CMinuteSettingDlg minute(m_grid->Minute(cell), this);
    if (minute.exec() == QDialog::Accepted) m_grid->SetMinute(cell, minute.Minute());
    return true;
}

void CTimezoneModifyDlg::ShowPaintMenu(const QPoint& point) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : m_grid->PaintActions()) {
        if (!menu->isEmpty()) menu->addSeparator();
        menu->addAction(action);
    }
    menu->popup(point);
}

void CTimezoneModifyDlg::contextMenuEvent(QContextMenuEvent* event) {
    ShowPaintMenu(event->globalPos());
}

void CTimezoneModifyDlg::accept() {
    if (m_name->text().isEmpty()) {
        m_context.messages.Warn(tr("You have to input  timezone name."));
        ui::FocusAndSelect(*m_name);
        return;
    }
    GKTimezone2& timezone = m_context.timezones.Set().timezones.at(m_index);
    timezone.holidayCode = m_holidays->currentData().toUInt();
    timezone.name = FixedText<20>(m_name->text().toStdString());
    TimezoneMinutes unkept{};
    TimezoneMinutes* minutes = FindMinutes(m_context.timezones.Minutes(), timezone.code);
    TakeTimezone(*m_grid, timezone, minutes ? *minutes : unkept);
    QDialog::accept();
}

}  // namespace gk::console
