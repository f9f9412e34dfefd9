#pragma once

#include <QStatusBar>

namespace gk::ui {

/// A message pane, and a light for each of Caps Lock, Num Lock and Scroll Lock. Only an X11 display tells a program
/// about those keys; on any other the lights stay off.
class CStatusBar final : public QStatusBar {
    Q_OBJECT

public:
    explicit CStatusBar(QWidget* parent = nullptr);

private:
    void AddLight(const QString& caption, const char* indicator);
};

}  // namespace gk::ui
