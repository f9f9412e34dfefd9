#pragma once

#include <QIcon>

#include "ui/product.h"

// The suite's own pictures, sharp at any size. Everything else comes from `QIcon::fromTheme`.

namespace gk::ui {

/// A small sign that says how something stands.
enum class Mark { Good, Error, Warning, Time, Offline, New };

QIcon ProductIcon(Product product);
QIcon MarkIcon(Mark mark);

/// The picture src/ui/icons/<name>.svg.
QIcon OwnIcon(const QString& name);

/// That picture with a mark in its lower right corner.
QIcon OwnIcon(const QString& name, Mark mark);

}  // namespace gk::ui
