#pragma once

#include <utility>
#include <vector>

#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The small parts of dialogs. What these functions make has no parent yet: put it into a layout.

namespace gk::ui {

/// A label that never takes its text for markup. Every text from the server or a terminal needs one.
QLabel* MakePlainLabel(const QString& text = {});

/// A plain label in a larger, bold font.
QLabel* MakeHeading(const QString& text = {});

/// A field whose value can be read and copied but not changed.
QLineEdit* MakeShownField(const QString& text = {});

/// A shown field that Tab and clicks pass by: for a value that is only there to be looked at, such as a running clock.
QLineEdit* MakeUnfocusedField(const QString& text = {});

/// Buttons that accept and reject the dialog.
QDialogButtonBox* MakeButtonBox(QDialog& dialog, QDialogButtonBox::StandardButtons buttons);

/// A group of labels, each with a value that can be read and copied but not changed.
QGroupBox* MakeValueGroup(const QString& title, const std::vector<std::pair<QString, QString>>& rows);

/// Gives the window the size, or as much of it as the screen has room for beside the window's title bar.
void ResizeWithinScreen(QWidget& window, QSize wanted);

/// A button that Enter presses only while it has the keyboard, as Space does: Enter in any other field leaves it
/// alone and goes to the dialog's default button. For buttons whose action must not follow an Enter meant elsewhere.
void PressOnlyWhenFocused(QPushButton& button);

/// Sends the operator back to a field: it gets the keyboard, and typing replaces its text.
void FocusAndSelect(QLineEdit& edit);

}  // namespace gk::ui
