#pragma once

#include <QLineEdit>

#include "console/shell/forms/save_file.h"
#include "ui/message_boxes.h"

namespace gk::console {

/// The path of a file that the server is to write, with a button to choose it.
class CPathEdit final : public QWidget {
public:
    explicit CPathEdit(const FileKind& kind);

    QLineEdit& Edit() const { return *m_edit; }

    /// When it names no file by an absolute path: complains and answers false.
    bool Check(ui::CMessageBoxes& messages) const;

private:
    QLineEdit* m_edit;
};

}  // namespace gk::console
