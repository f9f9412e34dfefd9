#pragma once

#include <QDialog>
#include <QString>

namespace gk::console {

/// Lays out a log entry's detail dialog: the caption "Basic Information" with `description`, then `content` and a
/// single default "Cl&ose" button. The dialog takes `content`.
void FrameLogDetail(QDialog& dialog, const QString& title, const QString& description, QWidget* content);

}  // namespace gk::console
