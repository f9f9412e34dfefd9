#pragma once

#include <string_view>

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "console/shell/forms/backup_options_form.h"
#include "ui/tree_sheet.h"

namespace gk::console {

/// The server's automatic backup and its second copy of the access log, and two operations that the server carries out
/// at once, whatever the sheet does afterwards: a backup of its database and a text file of the access log.
class COptionBackupPage final : public ui::CPropPage {
    Q_OBJECT

public:
    COptionBackupPage(const Context& context, const GKDB_SERVEROPTION& options);

    void StoreIn(GKDB_SERVEROPTION& options) const { m_form->StoreIn(options); }

    /// Where the operator corrects a path that the server has refused.
    CPathEdit& Location() const { return m_form->Location(); }
    CPathEdit& LogPath() const { return m_form->LogPath(); }

protected:
    bool Validate() override { return m_form->Validate(CBackupOptionsForm::CheckOrder::CycleFirst); }

private:
    QGroupBox* MakeManualBackupGroup();
    QGroupBox* MakeLogSaveGroup();
    void EnableManualLogSave();
    void OnManualBackup();
    void OnSaveLog();
    bool MayOverwrite(const QString& path) const;
    /// A folder of the home into which the server writes what a console asks for.
    QString OutputFolder(std::string_view name) const;

    const Context& m_context;
    bool m_bLocalServer;
    CBackupOptionsForm* m_form;
    QPushButton* m_manualBackup;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QPushButton* m_saveLog;
    QProgressBar* m_progress;
    QLabel* m_count;
};

}  // namespace gk::console
