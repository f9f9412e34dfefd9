#pragma once

#include <QString>

class QWidget;

namespace gk::console {

/// The kind of file that the operator is to name.
struct FileKind {
    QString filter;
    QString extension;             ///< For a name that is typed without one.
    bool onlyExtension = false;    ///< Any other that is typed is replaced.
    QString name;                  ///< Offered at first.
    QString folder;                ///< Where the dialog opens; the current folder when empty.
    bool confirmOverwrite = true;  ///< False when the caller asks about an existing file itself.
};

/// Asks where to save. Empty when the operator cancels.
QString ChooseSavePath(QWidget& parent, const FileKind& kind);

}  // namespace gk::console
