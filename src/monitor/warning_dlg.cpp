#include "monitor/warning_dlg.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QPushButton>

#include "ui/application.h"
#include "ui/forms.h"
#include "ui/icons.h"

namespace gk::monitor {

CWarningDlg::CWarningDlg(const WarningSettings& settings, CSoundPlayer& player, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_player(player),
      m_list(new ui::CReportList<QString>({.columns = {{
                                               .title = tr("WarningMessage"),
                                               .width = 550,
                                               .text = [](const QString& line) { return line; },
                                               .icon = [](const QString&) { return ui::MarkIcon(ui::Mark::Warning); },
                                           }}})) {
    setWindowTitle(tr("Warning notification"));

    auto* buttons = ui::MakeButtonBox(*this, QDialogButtonBox::Ok);
    connect(buttons->addButton(tr("S&ettings"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this, [this] {
        OnStopSound();
        emit SettingsRequested();
    });
    connect(buttons->addButton(tr("&Stop Sound"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
            &CWarningDlg::OnStopSound);
    m_repeat.callOnTimeout(this, [this] {
        if (!PlayWarningSound()) m_repeat.stop();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::MakeHeading(tr("Warning List")));
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
}

CWarningDlg::~CWarningDlg() {
    m_player.Stop();
}

void CWarningDlg::AddWarning(const QString& line) {
    m_list->Model().Insert(0, {line});
    m_list->Model().Truncate(kMaxLines);
    if (!m_settings.popup) return;
    m_list->scrollToTop();
    ui::BringToFront(*this);
    if (m_settings.sound && PlayWarningSound() && !m_settings.soundOnce) m_repeat.start(m_settings.RepeatPeriod());
}

void CWarningDlg::accept() {
    m_list->Model().Clear();
    OnStopSound();
    QDialog::accept();
}

bool CWarningDlg::PlayWarningSound() {
    m_player.Stop();
    if (!QFileInfo(m_settings.soundFile).isFile()) return false;
    m_player.Play(m_settings.soundFile);
    return true;
}

void CWarningDlg::OnStopSound() {
    m_player.Stop();
    m_repeat.stop();
}

}  // namespace gk::monitor
