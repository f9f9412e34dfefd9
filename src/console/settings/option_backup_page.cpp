#include "console/settings/option_backup_page.h"

#include <QFileInfo>
#include <QGridLayout>

#include "console/shell/dates.h"
#include "console/shell/forms/fields.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_progress.h"
#include "console/shell/session/server_session.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::console {

COptionBackupPage::COptionBackupPage(const Context& context, const GKDB_SERVEROPTION& options)
    : CPropPage(tr("Backups"), tr("This page shows backup settings. If you use auto backup options, database and log "
                                  "data will be updated periodically.")),
      m_context(context),
      m_bLocalServer(context.session.IsLocalServer()),
      m_form(new CBackupOptionsForm(context, options, {.daily = tr("Save files day-by-day. "), .typedPaths = false})),
      m_manualBackup(new QPushButton(tr("&Manual Backup..."))),
      m_from(MakeDateEdit("from", context.edition)),
      m_to(MakeDateEdit("to", context.edition)),
      m_saveLog(new QPushButton(tr("Save &Log..."))),
      m_progress(new QProgressBar),
      m_count(new QLabel) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_form);
    layout->addWidget(MakeManualBackupGroup());
    layout->addWidget(MakeLogSaveGroup());
    layout->addStretch();
    setFocusProxy(m_form);

    m_manualBackup->setEnabled(m_bLocalServer && CBackupOptionsForm::CanBackUp(context));
    EnableManualLogSave();
    connect(m_form, &CBackupOptionsForm::Edited, this, &COptionBackupPage::EnableManualLogSave);
    connect(m_form, &CBackupOptionsForm::Edited, this, &CPropPage::Changed);
    connect(m_manualBackup, &QPushButton::clicked, this, &COptionBackupPage::OnManualBackup);
    connect(m_saveLog, &QPushButton::clicked, this, &COptionBackupPage::OnSaveLog);
}

QGroupBox* COptionBackupPage::MakeManualBackupGroup() {
    auto* group = new QGroupBox(tr("Manual database backup"));
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(tr("Enter the location to backup database manually.")), 1);
    row->addWidget(m_manualBackup);
    ui::PressOnlyWhenFocused(*m_manualBackup);
    return group;
}

QGroupBox* COptionBackupPage::MakeLogSaveGroup() {
    auto* group = new QGroupBox(tr("Manual Log Save"));
    auto* grid = new QGridLayout(group);
    auto* range = new QGroupBox(tr("Select Date"));
    auto* dates = new QHBoxLayout(range);
    for (QDateEdit* date : {m_from, m_to}) {
        date->setDate(ui::ToQDate(m_context.clock.LocalNow()));
    }
    m_from->setAccessibleName(tr("From"));
    m_to->setAccessibleName(tr("To"));
    dates->addWidget(m_from);
    dates->addWidget(new QLabel("~"));
    dates->addWidget(m_to);
    dates->addStretch();
    grid->addWidget(range, 0, 0);
    grid->addWidget(m_saveLog, 0, 1);
    grid->addWidget(m_progress, 1, 0);
    grid->addWidget(m_count, 1, 1);
    ui::PressOnlyWhenFocused(*m_saveLog);
    m_count->setObjectName("textLogCount");
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    return group;
}

void COptionBackupPage::EnableManualLogSave() {
    const bool enable = m_form->SavesLogAsText() && m_bLocalServer;
    for (QWidget* control : std::initializer_list<QWidget*>{m_from, m_to, m_saveLog}) {
        control->setEnabled(enable);
    }
}

void COptionBackupPage::OnManualBackup() {
    FileKind kind = BackupFile();
    kind.folder = OutputFolder(CHome::kBackupFolder);
    const QString path = ChooseSavePath(*this, kind);
    if (path.isEmpty()) return;
    emit Changed();
    if (const ResultCode code = m_context.session.Portiva().ManualBackup(path.toStdString()); code != kOk) {
        m_context.errors.ShowError(tr("Failed to backup database manually."), code);
    }
}

void COptionBackupPage::OnSaveLog() {
    FileKind kind = TextLogFile();
    kind.confirmOverwrite = false;
    kind.folder = OutputFolder(CHome::kTextLogFolder);
    const QString path = ChooseSavePath(*this, kind);
    if (path.isEmpty() || !MayOverwrite(path)) return;

    const bool daily = m_form->SavesDaily();
    const auto log = m_context.session.Portiva().get_LoginEventLog();
    log->put_ListType(LoginLogListType::WithTerminal);
    log->put_SearchType(LoginLogSearch::All);
    log->put_SearchAuthType(0);
    log->put_SearchAuthResult(ResultFilter::Any);
    log->put_SearchFromDate(StartOf(m_from->date()));
    log->put_SearchToDate(EndOfDay(StartOf(m_to->date())));
    log->put_SortKey(LoginLogSortKey::Time);
    log->put_SortType(SortOrder::Descending);

    const sdk::CSubscription progress = m_context.progress.BindTextLog(*m_progress, *m_count);
    if (log->SaveTextLog(path.toStdString(), daily) == kOk) {
        m_context.messages.Inform(tr("Completed to save text log."));
    } else {
        m_context.messages.Warn(tr("It occurred error during saving text log. \nPlease, try again."));
    }
}

QString COptionBackupPage::OutputFolder(std::string_view name) const {
    // Both actions are offered only with the server on this computer, whose home is the console's own.
    return QString::fromStdString(m_context.home.Folder(name).string());
}

bool COptionBackupPage::MayOverwrite(const QString& path) const {
    // Day by day the server writes files of its own names beside the one chosen.
    if (m_form->SavesDaily() || !QFileInfo::exists(path)) return true;
    const QString name = QFileInfo(path).fileName();
    return m_context.messages.Show({.text = tr("%1 already exists. \nDo you want to overwrite it?").arg(name),
                                    .kind = ui::MessageKind::Question,
                                    .buttons = ui::MessageButtons::OkCancel,
                                    .caption = tr("File : %1").arg(name)}) == ui::Answer::Ok;
}

}  // namespace gk::console
