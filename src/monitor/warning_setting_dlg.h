#pragma once

#include <QDialog>

#include "monitor/warning_settings.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace gk::monitor {

class CWarningSettingDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CWarningSettingDlg(const WarningSettings& settings, QWidget* parent = nullptr);

    /// What the fields hold.
    WarningSettings Settings() const;

private:
    QLayout* MakeSoundForm();
    void OnBrowse();

    // A checkable group disables its content while it is not ticked.
    QGroupBox* m_popup;
    QGroupBox* m_sound;
    QCheckBox* m_soundOnce;
    QSpinBox* m_cycle;
    QLineEdit* m_soundFile;
};

}  // namespace gk::monitor
