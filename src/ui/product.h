#pragma once

#include <QString>

namespace gk::ui {

/// The programs that have windows.
enum class Product { Server, Watchdog, Console, Monitor };

/// The name that the operator knows it by, and the title of its message boxes.
QString ProductName(Product product);

}  // namespace gk::ui
