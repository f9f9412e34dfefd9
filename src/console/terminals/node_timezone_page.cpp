#include "console/terminals/node_timezone_page.h"

#include <QFormLayout>
#include <QGroupBox>

#include "console/shared/timezone_binding.h"
#include "console/shell/session/timezone_cache.h"
#include "ui/forms.h"

namespace gk::console {
namespace {

/// The first firmware that keeps timezones.
constexpr std::int32_t kTimezoneFirmware = 1080;
constexpr int kHours = 24;

}  // namespace

CNodeInfoTimezonePage::CNodeInfoTimezonePage(const Context& context, CNodeSettingsCopy& copy)
    : CNodeSettingsPage(context, copy, tr("Timezone"),
                        tr("This page shows time restriction settings.\nPlease change to disable terminal by time and "
                           "days of week."),
                        tr("Failed to get Timezone")),
      m_version(ui::MakeShownField()),
      m_code(new QComboBox),
      m_name(ui::MakeShownField()),
      m_holidayCode(ui::MakeShownField()),
      m_holidayName(ui::MakeShownField()),
      m_holidays(new QListWidget),
      m_grid(new ui::CTimezoneGrid) {
    m_grid->SetLocked(true);
    auto* fields = new QFormLayout;
    fields->addRow(tr("Timezone Version:"), m_version);
    fields->addRow(tr("Timezone code:"), m_code);
    fields->addRow(tr("Timezone name:"), m_name);
    fields->addRow(tr("Holiday list code:"), m_holidayCode);
    fields->addRow(tr("Holiday list name:"), m_holidayName);
    auto* holidayCaption = new QLabel(tr("Holiday list"));
    holidayCaption->setBuddy(m_holidays);
    auto* holidays = new QVBoxLayout;
    holidays->addWidget(holidayCaption);
    holidays->addWidget(m_holidays);
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(holidays);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addStretch();
    m_holidays->setMaximumWidth(140);

    connect(m_code, &QComboBox::activated, this, &CNodeInfoTimezonePage::OnChoice);
}

bool CNodeInfoTimezonePage::Load() {
    if (!m_copy.LoadOptions()) {
        Refuse(kOk);
        return true;
    }
    if (m_copy.Record().get_FirmwareVersion() < kTimezoneFirmware) {
        ShowAllowedHours();
        return true;
    }
    if (m_context.timezones.LoadTimezones(m_copy.Node()) != kOk) {
        Refuse(std::nullopt);
        return true;
    }
    const GKTimezoneTable2& set = m_context.timezones.Set();
    m_version->setText(QString::number(set.version));
    m_code->addItem(tr("Not selected"), 0);
    for (std::uint32_t place = 0; place < set.timezoneCount; ++place) {
        const std::uint32_t code = set.timezones.at(place).code;
        m_code->addItem(QString::number(code), code);
    }
    const int found = m_code->findData(m_copy.Record().get_TimezoneCode());
    m_code->setCurrentIndex(std::max(found, 0));
    ShowCode(m_code->currentData().toInt());
    return true;
}

void CNodeInfoTimezonePage::ShowAllowedHours() {
    sdk::CNodeInfo& record = m_copy.Record();
    const int from = record.get_TimeAllowedFrom();
    const int to = record.get_TimeAllowedTo();
    for (int day = 1; day < static_cast<int>(kTimezoneRows); ++day) {
        const bool allowed = record.get_DaysAllowed(day);
        for (int hour = 0; hour < kHours; ++hour) {
            const bool permitted = allowed && from <= hour && hour < to;
            m_grid->SetState({day, hour}, permitted ? ui::CellAccess::Permit : ui::CellAccess::Deny);
        }
    }
}

void CNodeInfoTimezonePage::ShowCode(std::int32_t code) {
    m_name->clear();
    m_holidayCode->clear();
    m_holidayName->clear();
    m_holidays->clear();
    ShowNoTimezone(*m_grid);
    GKTimezoneTable2& set = m_context.timezones.Set();
    const GKTimezone2* timezone = FindTimezone(set, code);
    if (!timezone) return;

    m_name->setText(QString::fromStdString(timezone->name.String()));
    const TimezoneMinutes* minutes = FindMinutes(m_context.timezones.Minutes(), code);
    ShowTimezone(*m_grid, *timezone, minutes ? *minutes : TimezoneMinutes{});
    m_holidayCode->setText(QString::number(timezone->holidayCode));
    if (const GKHolidayList* holidays = FindHolidayList(set, timezone->holidayCode)) {
        m_holidayName->setText(QString::fromStdString(holidays->name.String()));
        m_holidays->addItems(HolidayDateTexts(*holidays, m_context.edition));
    }
}

void CNodeInfoTimezonePage::OnChoice(int index) {
    const std::int32_t code = m_code->itemData(index).toInt();
    m_copy.Record().put_TimezoneCode(code);
    m_copy.MarkModified(CNodeSettingsCopy::Group::Options);
    ShowCode(code);
    emit Changed();
}

}  // namespace gk::console
