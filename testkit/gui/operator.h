#pragma once

#include <stdexcept>
#include <typeinfo>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "testkit/gui/printing.h"

// What an operator does with a window. Things are found by what he reads: their text without mnemonics, surrounding
// blanks or a closing colon. What is not there, or cannot be used, throws and so fails the test.

namespace gk::testkit {

/// Shows the window and waits until it has the keyboard.
void ShowWindow(QWidget& window);

/// The first widget of a type, visible ones first. `name` is an object name.
template <class Widget>
Widget& Find(const QWidget& parent, const QString& name = {}) {
    Widget* hidden = nullptr;
    for (QWidget* child : parent.findChildren<QWidget*>()) {
        auto* found = dynamic_cast<Widget*>(child);
        if (!found || (!name.isEmpty() && child->objectName() != name)) continue;
        if (child->isVisibleTo(&parent)) return *found;
        if (!hidden) hidden = found;
    }
    if (!hidden) throw std::runtime_error(std::string("No ") + typeid(Widget).name() + ' ' + name.toStdString());
    return *hidden;
}

/// The visible window of a type, if there is one.
template <class Window>
Window* FindWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = dynamic_cast<Window*>(window); found && window->isVisible()) return found;
    }
    return nullptr;
}

/// A visible button, check box or radio button.
QAbstractButton& Button(const QWidget& parent, const QString& text);

/// A command of a menu or tool bar.
QAction& Action(const QWidget& parent, const QString& text);

/// The widget that a visible label stands for: its buddy, or its neighbour in a form.
QWidget& FieldWidget(const QWidget& parent, const QString& label);

template <class Widget = QLineEdit>
Widget& Field(const QWidget& parent, const QString& label) {
    return dynamic_cast<Widget&>(FieldWidget(parent, label));
}

/// The text of that field, be it an edit, a label, a combo or a spin box.
QString FieldText(const QWidget& parent, const QString& label);

/// Whether the edit is wide enough to show the whole of its text at once.
bool ShowsAllOf(const QLineEdit& edit);

/// The texts of the visible labels.
QStringList Labels(const QWidget& parent);

void Click(const QWidget& parent, const QString& buttonText);
void Trigger(const QWidget& parent, const QString& actionText);
void Press(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

/// Key by key, at the cursor.
void Type(QWidget& widget, const QString& text);

/// Types over whatever the field holds.
void Fill(const QWidget& parent, const QString& label, const QString& text);

QStringList RowTexts(const QAbstractItemView& list, int row);
QStringList ColumnTexts(const QAbstractItemView& list, int column);
/// The items of a drop-down list, in its order.
QStringList ItemTexts(const QComboBox& list);
void ClickCell(QAbstractItemView& list, int row, int column = 0, Qt::KeyboardModifiers modifiers = {});
void DoubleClickCell(QAbstractItemView& list, int row, int column = 0);

/// Saves <name>.png into the folder that GK_SCREENSHOTS names, if it is set.
void SaveScreenshot(QWidget& window, const QString& name);

}  // namespace gk::testkit
