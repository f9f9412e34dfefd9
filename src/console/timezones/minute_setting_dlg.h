#pragma once

#include <QDialog>
#include <QSpinBox>

namespace gk::console {

/// "Minute Setting": the minute within an hour at which a timezone's access changes.
class CMinuteSettingDlg final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kLastMinute = 59;

    CMinuteSettingDlg(int minute, QWidget* parent);

    int Minute() const { return m_minute->value(); }

private:
    QSpinBox* m_minute;
};

}  // namespace gk::console
