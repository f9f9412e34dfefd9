#pragma once

#include "protocol/edition.h"
#include "ui/product.h"

class QWidget;

namespace gk::ui {

/// Gives the `QApplication` its language, name, icon and icon theme. Call it once, before the first window is made.
void SetUpApplication(Product product, CEdition edition);

/// Ends the main event loop and those of all open dialogs. Any thread may call it.
void RequestExit();

/// Shows the window, restores it when it is minimised, raises it and asks for the keyboard.
void BringToFront(QWidget& window);

/// Shows the wait cursor while it lives.
class CWaitCursor {
public:
    CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor();
};

}  // namespace gk::ui
