#include "console/timezones/holiday_add_dlg.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/shared/timezone_binding.h"
#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::console {

CHolidayAddDlg::CHolidayAddDlg(const Context& context, GKHolidayList& holidays, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_holidays(holidays),
      m_name(new ui::CFilteredEdit(ui::Characters::Any, kNameLength)),
      m_calendar(new QCalendarWidget),
      m_dates(MakeDateList(tr("Holiday "), 100)) {
    setWindowTitle(tr("Holiday list Modification"));
    auto* layout = new QGridLayout(this);
    auto* form = new QFormLayout;
    auto* code = new QLineEdit(QString::number(holidays.code));
    code->setEnabled(false);
    form->addRow(tr("Code:"), code);
    m_name->setText(ui::ToQString(holidays.name.View()));
    ui::FitWidthTo(*m_name, kNameLength);
    form->addRow(tr("Name:"), m_name);
    layout->addLayout(form, 0, 0, 1, 2);

    // A holiday list names days of the year, whatever the year.
    const int year = ui::ToQDate(context.clock.LocalNow()).year();
    m_calendar->setDateRange(QDate(year, 1, 1), QDate(year, 12, 31));
    m_calendar->setSelectedDate(QDate(year, 1, 1));
    layout->addWidget(m_calendar, 1, 0);
    auto* choose = new QVBoxLayout;
    auto* select = new QPushButton(tr("Select"));
    auto* remove = new QPushButton(tr("Delete"));
    for (QPushButton* button : {select, remove}) {
        ui::PressOnlyWhenFocused(*button);
        choose->addWidget(button);
    }
    choose->addStretch();
    layout->addLayout(choose, 1, 1);
    layout->addWidget(m_dates, 1, 2);
    m_dates->Model().Assign(DatesOf(&holidays, context.edition));

    auto* buttons = ui::MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Add"));
    layout->addWidget(buttons, 2, 0, 1, 3);
    connect(select, &QPushButton::clicked, this, &CHolidayAddDlg::OnSelect);
    connect(remove, &QPushButton::clicked, this, [this] { m_dates->RemoveSelectedRows(); });
}

void CHolidayAddDlg::OnSelect() {
    if (m_dates->Model().rowCount() >= static_cast<int>(m_holidays.dates.size())) {
        m_context.messages.Warn(
            tr("You can't add more date, because its count exceeded. \n\nYou can select until "
               "thirty. "));
        return;
    }
    const QDate day = m_calendar->selectedDate();
    const auto value = static_cast<std::int16_t>(day.month() * 100 + day.day());
    if (m_dates->Model().FindRow(value) >= 0) return;
    m_dates->Model().Append({{value, HolidayDateText(value, m_context.edition)}});
}

void CHolidayAddDlg::accept() {
    if (m_name->text().isEmpty()) {
        m_context.messages.Warn(tr("You have to input holiday list name."));
        ui::FocusAndSelect(*m_name);
        return;
    }
    m_holidays.name = m_name->text().toStdString();
    m_holidays.dates = {};
    std::size_t place = 0;
    for (const HolidayDate& date : m_dates->Model().Rows()) {
        m_holidays.dates[place++] = date.value;
    }
    QDialog::accept();
}

}  // namespace gk::console
