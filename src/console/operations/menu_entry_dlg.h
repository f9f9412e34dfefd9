#pragma once

#include <QDialog>

#include "ui/edits.h"

namespace gk::console {

/// Takes the name of one entry of a time-and-attendance menu, whose number is given.
class CMenuEntryDlg final : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Modify };

    CMenuEntryDlg(Mode mode, int number, QWidget* parent);

    QString Name() const { return m_name->text(); }

private:
    ui::CFilteredEdit* m_name;
};

}  // namespace gk::console
