#pragma once

#include <QComboBox>
#include <QRadioButton>

#include "console/shell/context.h"
#include "console/shell/forms/number_fields.h"
#include "console/shell/forms/path_edit.h"
#include "protocol/option_records.h"

namespace gk::console {

/// The files that the server writes.
FileKind BackupFile();
FileKind TextLogFile();

/// The texts of `CBackupOptionsForm` that differ between the windows that show it.
struct BackupOptionsCaptions {
    QString daily = QObject::tr("Save files day-by-day.");
    /// Whether the paths can be typed, or only chosen through their buttons.
    bool typedPaths = true;
};

/// Edits the server's automatic backup and its second copy of the access log. The paths can be changed only on the
/// server's own machine.
class CBackupOptionsForm final : public QWidget {
    Q_OBJECT

public:
    CBackupOptionsForm(const Context& context, const GKDB_SERVEROPTION& options,
                       const BackupOptionsCaptions& captions = {});

    /// Whether this installation has these options at all.
    static bool IsOffered(const Context& context);

    /// Whether its database is a file, which the server can copy.
    static bool CanBackUp(const Context& context);

    /// Which of the two values of the automatic backup a host checks first.
    enum class CheckOrder { LocationFirst, CycleFirst };

    /// False when the operator has been sent back to a field.
    bool Validate(CheckOrder order = CheckOrder::LocationFirst);

    /// Leaves the other options alone, and the details of what is switched off.
    void StoreIn(GKDB_SERVEROPTION& options) const;

    QCheckBox& AutoBackup() const { return *m_autoBackup; }
    CPathEdit& Location() const { return *m_location; }
    CPathEdit& LogPath() const { return *m_logPath; }
    bool SavesLogAsText() const { return m_logAsText->isChecked(); }
    bool SavesDaily() const { return m_daily->isChecked(); }

signals:
    void Edited();

private:
    void LayOut();
    void Show(const GKDB_SERVEROPTION& options);
    void FollowChoices();
    LogTextMode ChosenLogMode() const;

    const Context& m_context;
    bool m_localServer;
    QCheckBox* m_autoBackup;
    CDaysEdit* m_cycle;
    QComboBox* m_hour;
    CPathEdit* m_location;
    QRadioButton* m_logAsText;
    QCheckBox* m_daily;
    CPathEdit* m_logPath;
    QRadioButton* m_logInDatabase;
    QRadioButton* m_noLog;
};

}  // namespace gk::console
