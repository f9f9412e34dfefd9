#pragma once

#include <QDialog>

#include "console/shell/context.h"
#include "console/users/message_lines.h"

namespace gk::console {

/// The message that terminals show to every user who has none of his own. Apply stores it at once, as a new message
/// where none is stored yet; the dialog stays.
class CMessageSettingDlg final : public QDialog {
    Q_OBJECT

public:
    CMessageSettingDlg(const Context& context, QWidget* parent);

private:
    void LoadDefaultMessage();
    void Apply();

    const Context& m_context;
    CMessageLines* m_lines;
    /// The date under which the message is stored.
    OleDate m_opened;
};

}  // namespace gk::console
