#pragma once

#include <QDialog>
#include <QTimer>

#include "monitor/sound_player.h"
#include "monitor/warning_settings.h"
#include "ui/report_list.h"

namespace gk::monitor {

/// Collects the alarms, the latest on top, and sounds them until the operator steps in. OK acknowledges them; Escape
/// only hides the window, and the sound goes on.
class CWarningDlg final : public QDialog {
    Q_OBJECT

public:
    /// Beyond this the oldest lines go. The system log has them all.
    static constexpr int kMaxLines = 10'000;

    /// The settings are read anew for each warning.
    CWarningDlg(const WarningSettings& settings, CSoundPlayer& player, QWidget* parent = nullptr);
    ~CWarningDlg() override;

    /// Also shows the window and starts the sound, as far as the settings want that.
    void AddWarning(const QString& line);

    void accept() override;

signals:
    void SettingsRequested();

private:
    /// False when the file is missing.
    bool PlayWarningSound();
    void OnStopSound();

    const WarningSettings& m_settings;
    CSoundPlayer& m_player;
    ui::CReportList<QString>* m_list;
    QTimer m_repeat;
};

}  // namespace gk::monitor
