#pragma once

#include <utility>
#include <vector>

#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

// The small parts of dialogs. What these functions make has no parent yet: put it into a layout.

namespace gk::ui {

/// A label that never takes its text for markup. Every text from the server or a terminal needs one.
QLabel* MakePlainLabel(const QString& text = {});

/// A plain label in a larger, bold font.
QLabel* MakeHeading(const QString& text = {});

/// Buttons that accept and reject the dialog.
QDialogButtonBox* MakeButtonBox(QDialog& dialog, QDialogButtonBox::StandardButtons buttons);

/// A group of labels, each with a value that can be read and copied but not changed.
QGroupBox* MakeValueGroup(const QString& title, const std::vector<std::pair<QString, QString>>& rows);

/// Gives the window the size, or as much of it as the screen has room for beside the window's title bar.
void ResizeWithinScreen(QWidget& window, QSize wanted);

/// Sends the operator back to a field: it gets the keyboard, and typing replaces its text.
void FocusAndSelect(QLineEdit& edit);

}  // namespace gk::ui
