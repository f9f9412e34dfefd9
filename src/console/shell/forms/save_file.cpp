#include "console/shell/forms/save_file.h"

#include <QFileDialog>

namespace gk::console {

QString ChooseSavePath(QWidget& parent, const FileKind& kind) {
    QFileDialog dialog(&parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(kind.filter);
    dialog.setDefaultSuffix(kind.extension);
    if (!kind.folder.isEmpty()) dialog.setDirectory(kind.folder);
    dialog.selectFile(kind.name);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !kind.confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted) return {};

    const QFileInfo chosen(dialog.selectedFiles().front());
    return kind.onlyExtension ? chosen.dir().filePath(chosen.completeBaseName() + '.' + kind.extension)
                              : chosen.filePath();
}

}  // namespace gk::console
