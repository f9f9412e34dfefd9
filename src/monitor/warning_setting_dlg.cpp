#include "monitor/warning_setting_dlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QSpinBox>
#include <QToolButton>

#include "ui/forms.h"

namespace gk::monitor {
namespace {

constexpr int kPathCharacters = 48;

QGroupBox* MakeSwitchedGroup(const QString& title) {
    auto* group = new QGroupBox(title);
    group->setCheckable(true);
    return group;
}

QLabel* MakeLabelFor(QWidget* field, const QString& text) {
    auto* label = new QLabel(text);
    label->setBuddy(field);
    return label;
}

}  // namespace

CWarningSettingDlg::CWarningSettingDlg(const WarningSettings& settings, QWidget* parent)
    : QDialog(parent),
      m_popup(MakeSwitchedGroup(tr("&Pop up window for warning messages"))),
      m_sound(MakeSwitchedGroup(tr("&Use sound"))),
      m_soundOnce(new QCheckBox(tr("&Do not play sound periodically"))),
      m_cycle(new QSpinBox),
      m_soundFile(new QLineEdit(settings.soundFile)) {
    setWindowTitle(tr("Warning Notification Settings"));
    m_sound->setLayout(MakeSoundForm());
    (new QVBoxLayout(m_popup))->addWidget(m_sound);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_popup);
    layout->addStretch();
    layout->addWidget(ui::MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));

    m_cycle->setRange(WarningSettings::kMinCycle, WarningSettings::kMaxCycle);
    m_cycle->setValue(settings.cycle);
    connect(m_soundOnce, &QCheckBox::toggled, m_cycle, &QWidget::setDisabled);
    m_soundOnce->setChecked(settings.soundOnce);
    m_sound->setChecked(settings.sound);
    m_popup->setChecked(settings.popup);
}

WarningSettings CWarningSettingDlg::Settings() const {
    return {.popup = m_popup->isChecked(),
            .sound = m_sound->isChecked(),
            .soundOnce = m_soundOnce->isChecked(),
            .cycle = m_cycle->value(),
            .soundFile = m_soundFile->text()};
}

QLayout* CWarningSettingDlg::MakeSoundForm() {
    auto* browse = new QToolButton;
    browse->setText(tr("..."));
    browse->setToolTip(tr("Choose the sound file"));
    connect(browse, &QToolButton::clicked, this, &CWarningSettingDlg::OnBrowse);
    m_soundFile->setMinimumWidth(fontMetrics().averageCharWidth() * kPathCharacters);

    auto* grid = new QGridLayout;
    grid->addWidget(m_soundOnce, 0, 0, 1, 3);
    grid->addWidget(MakeLabelFor(m_cycle, tr("&Cycle of sound  (1~ 20 Sec.) :")), 1, 0);
    grid->addWidget(m_cycle, 1, 1, Qt::AlignLeft);
    grid->addWidget(MakeLabelFor(m_soundFile, tr("Path of sound &file :")), 2, 0, 1, 3);
    grid->addWidget(m_soundFile, 3, 0, 1, 2);
    grid->addWidget(browse, 3, 2);
    grid->setColumnStretch(1, 1);
    return grid;
}

void CWarningSettingDlg::OnBrowse() {
    const QString file = QFileDialog::getOpenFileName(this, {}, m_soundFile->text(), tr("Wave Files (*.wav)"));
    if (!file.isEmpty()) m_soundFile->setText(file);
}

}  // namespace gk::monitor
