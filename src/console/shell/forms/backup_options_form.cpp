#include "console/shell/forms/backup_options_form.h"

#include <algorithm>

#include <QFormLayout>
#include <QGroupBox>

#include "console/shell/session/local_settings.h"
#include "console/shell/session/server_session.h"
#include "ui/text.h"

namespace gk::console {
namespace {

constexpr int kHoursPerHalfDay = 12;

}  // namespace

FileKind BackupFile() {
    return {.filter = QObject::tr("mdb Files (*.mdb)"), .extension = "mdb", .onlyExtension = true};
}

FileKind TextLogFile() {
    return {.filter = QObject::tr("log Files (*.log);;Text Files (*.txt)"), .extension = "log"};
}

CBackupOptionsForm::CBackupOptionsForm(const Context& context, const GKDB_SERVEROPTION& options,
                                       const BackupOptionsCaptions& captions)
    : m_context(context),
      m_localServer(context.session.IsLocalServer()),
      m_autoBackup(new QCheckBox(tr("Use auto database backup"))),
      m_cycle(new CDaysEdit),
      m_hour(new QComboBox),
      m_location(new CPathEdit(BackupFile())),
      m_logAsText(new QRadioButton(tr("Save log in text"))),
      m_daily(new QCheckBox(captions.daily)),
      m_logPath(new CPathEdit(TextLogFile())),
      m_logInDatabase(new QRadioButton(tr("Save log in database"))),
      m_noLog(new QRadioButton(tr("Don't save"))) {
    for (const QString& half : {tr("AM %1"), tr("PM %1")}) {
        for (int hour = 0; hour < kHoursPerHalfDay; ++hour) {
            m_hour->addItem(half.arg(hour));
        }
    }
    for (const CPathEdit* path : {m_location, m_logPath}) {
        path->Edit().setReadOnly(!captions.typedPaths);
    }
    LayOut();
    Show(options);

    for (const QAbstractButton* choice : findChildren<QAbstractButton*>()) {
        connect(choice, &QAbstractButton::toggled, this, &CBackupOptionsForm::FollowChoices);
        connect(choice, &QAbstractButton::toggled, this, &CBackupOptionsForm::Edited);
    }
    for (const QLineEdit* edit : findChildren<QLineEdit*>()) {
        connect(edit, &QLineEdit::textChanged, this, &CBackupOptionsForm::Edited);
    }
    connect(m_hour, &QComboBox::activated, this, &CBackupOptionsForm::Edited);
}

bool CBackupOptionsForm::IsOffered(const Context& context) {
    return context.edition.KeepsFileOptionsUnderSqlServer() || context.settings.database != DatabaseKind::SqlServer;
}

bool CBackupOptionsForm::CanBackUp(const Context& context) {
    return !context.edition.KeepsFileOptionsUnderSqlServer() || context.settings.database == DatabaseKind::File;
}

bool CBackupOptionsForm::Validate(CheckOrder order) {
    ui::CMessageBoxes& messages = m_context.messages;
    if (m_autoBackup->isChecked()) {
        const auto cycle = [&] {
            return m_cycle->Check(messages, tr("Please enter a number from 1 to 1000 for backup cycle."), 1);
        };
        const auto location = [&] { return m_location->Check(messages); };
        if (!(order == CheckOrder::CycleFirst ? cycle() && location() : location() && cycle())) return false;
    }
    return !m_logAsText->isChecked() || m_logPath->Check(messages);
}

void CBackupOptionsForm::StoreIn(GKDB_SERVEROPTION& options) const {
    options.use_autobackup = m_autoBackup->isChecked();
    if (m_autoBackup->isChecked()) {
        options.backup_cycle = m_cycle->value();
        options.backup_time = m_hour->currentIndex();
        options.backup_path = m_location->Edit().text().toStdString();
    }
    options.backup_cycle = std::max(options.backup_cycle, 1);
    options.use_autologtext = ChosenLogMode();
    if (m_logAsText->isChecked()) options.logtext_path = m_logPath->Edit().text().toStdString();
}

void CBackupOptionsForm::LayOut() {
    auto* backup = new QGroupBox(tr("Database backup"));
    auto* backupForm = new QFormLayout(backup);
    m_hour->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    backupForm->addRow(m_autoBackup);
    backupForm->addRow(tr("Backup cycle (1~1000 days): "), m_cycle);
    backupForm->addRow(tr("Backup time: "), m_hour);
    backupForm->addRow(tr("Location: "), m_location);

    auto* log = new QGroupBox(tr("Save authentication Log"));
    auto* logForm = new QFormLayout(log);
    auto* modes = new QHBoxLayout;
    logForm->addRow(modes);
    for (QRadioButton* mode : {m_logAsText, m_logInDatabase, m_noLog}) {
        modes->addWidget(mode);
    }
    modes->addStretch();
    logForm->addRow(tr("Log file path: "), m_logPath);
    logForm->addRow(m_daily);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(backup);
    layout->addWidget(log);
    layout->addStretch();
}

void CBackupOptionsForm::Show(const GKDB_SERVEROPTION& options) {
    m_autoBackup->setChecked(options.use_autobackup != 0);
    // Whether the database is a file is known on the server's own machine only.
    const bool fileDatabase = !m_localServer || CanBackUp(m_context);
    m_autoBackup->setEnabled(fileDatabase && (m_localServer || !options.backup_path.View().empty()));
    m_cycle->setValue(std::max(options.backup_cycle, 1));
    m_hour->setCurrentIndex(std::clamp(options.backup_time, 0, m_hour->count() - 1));
    m_location->Edit().setText(ui::ToQString(options.backup_path));

    const LogTextMode mode = options.use_autologtext;
    m_logAsText->setChecked(mode == LogTextMode::OneFile || mode == LogTextMode::DailyFiles);
    m_daily->setChecked(mode == LogTextMode::DailyFiles);
    m_logPath->Edit().setText(ui::ToQString(options.logtext_path));
    m_logInDatabase->setChecked(mode == LogTextMode::LogDatabase);
    m_logInDatabase->setEnabled(fileDatabase);
    m_noLog->setChecked(mode == LogTextMode::None);
    FollowChoices();
}

void CBackupOptionsForm::FollowChoices() {
    m_cycle->setEnabled(m_autoBackup->isChecked());
    m_hour->setEnabled(m_autoBackup->isChecked());
    m_location->setEnabled(m_autoBackup->isChecked() && m_localServer);
    m_logPath->setEnabled(m_logAsText->isChecked() && m_localServer);
    m_daily->setEnabled(m_logAsText->isChecked() && m_localServer);
}

LogTextMode CBackupOptionsForm::ChosenLogMode() const {
    if (m_logAsText->isChecked()) return m_daily->isChecked() ? LogTextMode::DailyFiles : LogTextMode::OneFile;
    return m_logInDatabase->isChecked() ? LogTextMode::LogDatabase : LogTextMode::None;
}

}  // namespace gk::console
