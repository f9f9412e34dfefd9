#pragma once

#include <QString>
#include <QWidget>

#include "console/shell/context.h"

namespace gk::console {

/// Lets the operator choose, for each terminal of one user that takes changes now, the timezone code that it applies
/// to him, or his own. Nothing opens when he cannot be read or his validity has not begun. Without a user the list
/// is empty.
void RunUserTimezoneDlg(const Context& context, const QString& userId, QWidget* parent);

}  // namespace gk::console
