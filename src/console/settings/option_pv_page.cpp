#include "console/settings/option_pv_page.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "console/shell/forms/number_fields.h"
#include "console/shell/session/local_settings.h"
#include "console/shell/session/server_session.h"
#include "ui/client/fingerprint_module.h"
#include "ui/forms.h"

namespace gk::console {
namespace {

/// A number that the operator may type out of range, so that he is told rather than overruled.
struct CheckedNumber {
    NumberRange range;
    int fallback = 0;
    const char* complaint = nullptr;
};

constexpr int kMostTyped = 99'999;
constexpr CheckedNumber kLogRange{
    {1, 1000}, 1, QT_TRANSLATE_NOOP("QObject", "Please enter a number from 1 to 1000 for default log search days.")};
constexpr CheckedNumber kLogMaxCount{
    {100, 30'000},
    1000,
    QT_TRANSLATE_NOOP("QObject", "Please enter a number from 100 to 30000 for max log list count.")};
constexpr CheckedNumber kTimeout{
    {5, 60}, 10, QT_TRANSLATE_NOOP("QObject", "Please enter a number from 5 to 60 for timeout.")};

QSpinBox* MakeNumberEdit() {
    return MakeSpinBox({.minimum = 0, .maximum = kMostTyped});
}

bool Check(QSpinBox& edit, const CheckedNumber& number, ui::CMessageBoxes& messages) {
    if (edit.value() >= number.range.minimum && edit.value() <= number.range.maximum) return true;
    messages.Warn(QObject::tr(number.complaint));
    edit.setValue(number.fallback);
    edit.setFocus();
    edit.selectAll();
    return false;
}

}  // namespace

COptionPvPage::COptionPvPage(const Context& context)
    : CPropPage(tr("Portiva"), tr("This page show options for Portiva.")),
      m_context(context),
      m_saveUserId(new QCheckBox(tr("Store user id logged on at last time"))),
      m_autoUserId(new QCheckBox(tr("Enter next available user id automatically on enrollment"))),
      m_logRange(MakeNumberEdit()),
      m_logMaxCount(MakeNumberEdit()),
      m_timeout(MakeNumberEdit()),
      m_gateControl(new QCheckBox(tr("Enable Control Gate Function"))) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeUserIdGroup(), 0, 0, 1, 2);
    grid->addWidget(MakeLogListGroup(), 1, 0, 1, 2);
    grid->addWidget(MakeTimeoutGroup(), 2, 0, 1, 2);
    grid->addWidget(MakeGateGroup(), 3, 0);
    grid->addWidget(MakeFingerprintGroup(), 3, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    setFocusProxy(m_saveUserId);

    for (const QCheckBox* box : {m_saveUserId, m_autoUserId, m_gateControl}) {
        connect(box, &QCheckBox::clicked, this, &CPropPage::Changed);
    }
    for (const QSpinBox* number : {m_logRange, m_logMaxCount, m_timeout}) {
        connect(number, &QSpinBox::valueChanged, this, &CPropPage::Changed);
    }
}

bool COptionPvPage::Load() {
    const LocalSettings& settings = m_context.settings;
    const ui::ConnectionSettings& connection = m_context.session.Connection();
    m_saveUserId->setChecked(connection.saveUserId);
    m_autoUserId->setChecked(settings.autoUserId);
    m_gateControl->setChecked(settings.gateControl);
    m_logRange->setValue(settings.logRange);
    m_logMaxCount->setValue(settings.logMaxCount);
    m_timeout->setValue(connection.timeoutSeconds);
    return true;
}

bool COptionPvPage::Validate() {
    m_context.session.Connection().saveUserId = m_saveUserId->isChecked();
    m_context.settings.autoUserId = m_autoUserId->isChecked();
    m_context.settings.gateControl = m_gateControl->isChecked();
    ui::CMessageBoxes& messages = m_context.messages;
    return Check(*m_logRange, kLogRange, messages) && Check(*m_logMaxCount, kLogMaxCount, messages) &&
           Check(*m_timeout, kTimeout, messages);
}

bool COptionPvPage::Save() {
    m_context.settings.logRange = m_logRange->value();
    m_context.settings.logMaxCount = m_logMaxCount->value();
    m_context.session.Connection().timeoutSeconds = m_timeout->value();
    m_context.session.SaveSettings(m_context.settings);
    return true;
}

QGroupBox* COptionPvPage::MakeUserIdGroup() {
    auto* group = new QGroupBox(tr("User ID option"));
    auto* column = new QVBoxLayout(group);
    column->addWidget(m_saveUserId);
    column->addWidget(m_autoUserId);
    return group;
}

QGroupBox* COptionPvPage::MakeLogListGroup() {
    auto* group = new QGroupBox(tr("Log list option"));
    auto* form = new QFormLayout(group);
    form->addRow(tr("Default log search duration (1~1000 days): "), m_logRange);
    form->addRow(tr("Max log list count: (100~30000)"), m_logMaxCount);
    return group;
}

QGroupBox* COptionPvPage::MakeTimeoutGroup() {
    auto* group = new QGroupBox(tr("Communication timeout (5~60 sec)"));
    auto* form = new QFormLayout(group);
    form->addRow(tr("Enter timeout between the Portiva and server."), m_timeout);
    return group;
}

QGroupBox* COptionPvPage::MakeGateGroup() {
    auto* group = new QGroupBox(tr("Control Gate"));
    (new QVBoxLayout(group))->addWidget(m_gateControl);
    return group;
}

QGroupBox* COptionPvPage::MakeFingerprintGroup() {
    auto* group = new QGroupBox(tr("Fingerprint device settings"));
    auto* column = new QVBoxLayout(group);
    auto* label = new QLabel(tr("Configure the device on the Portiva system."));
    label->setWordWrap(true);
    auto* button = new QPushButton(tr("&Fingerprint Settings..."));
    ui::PressOnlyWhenFocused(*button);
    connect(button, &QPushButton::clicked, this, [this] { m_context.fingerprints.AdjustDevice(this); });
    column->addWidget(label);
    column->addWidget(button);
    return group;
}

}  // namespace gk::console
