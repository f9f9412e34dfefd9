#pragma once

#include <QMessageBox>

namespace gk::ui {

/// Asks how a batch job is to go on after one of its items.
class CConfirmDlg final : public QMessageBox {
    Q_OBJECT

public:
    enum class Choice { Yes, YesAll, Retry, No, Cancel };

    /// What stands between "Yes All" and "Cancel".
    enum class Alternative { Retry, No };

    CConfirmDlg(const QString& message, Alternative alternative, QWidget* parent = nullptr);

    /// Shows the dialog and waits.
    Choice Ask();

private:
    void AddChoice(const QString& text, ButtonRole role, Choice choice);

    Choice m_choice = Choice::Cancel;
};

}  // namespace gk::ui
