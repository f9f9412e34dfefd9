#include "testkit/gui/operator.h"

#include <QDir>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

#include "testkit/gui/event_loop.h"

namespace gk::testkit {
namespace {

QString AsRead(QString text) {
    text = text.remove('&').trimmed();
    if (text.endsWith(':')) text.chop(1);
    return text.trimmed();
}

void Require(bool holds, const QString& complaint) {
    if (!holds) throw std::runtime_error(complaint.toStdString());
}

template <class Widget>
QList<Widget*> VisibleWithText(const QWidget& parent, const QString& text) {
    QList<Widget*> found = parent.findChildren<Widget*>();
    found.removeIf([&](Widget* each) { return !each->isVisibleTo(&parent) || AsRead(each->text()) != AsRead(text); });
    Require(!found.isEmpty(), "Nothing reads " + text);
    return found;
}

QWidget* FieldOf(QLabel& label) {
    if (label.buddy()) return label.buddy();
    for (const QFormLayout* form : label.parent()->findChildren<QFormLayout*>()) {
        int row = -1;
        QFormLayout::ItemRole role{};
        form->getWidgetPosition(&label, &row, &role);
        if (row < 0 || role != QFormLayout::LabelRole) continue;
        if (const QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole)) return field->widget();
    }
    return nullptr;
}

bool IsInside(const QWidget* widget, const QWidget& window) {
    for (; widget; widget = widget->parentWidget()) {
        if (widget == &window) return true;
    }
    return false;
}

/// As the window system would have it: an open modal window takes the mouse and keys from all others, or only from
/// the windows that it stands on when it is window-modal.
bool IsBlocked(const QWidget& widget) {
    const QWidget& window = *widget.window();
    for (const QWidget* modal : QApplication::topLevelWidgets()) {
        if (!modal->isVisible() || !modal->isModal() || IsInside(&window, *modal)) continue;
        if (modal->windowModality() == Qt::ApplicationModal || IsInside(modal->parentWidget(), window)) return true;
    }
    return false;
}

void RequireReachable(const QWidget& widget, const QString& what) {
    Require(!IsBlocked(widget), what + " is behind a modal window");
}

QPoint CellCenter(QAbstractItemView& list, int row, int column) {
    const QModelIndex cell = list.model()->index(row, column);
    Require(cell.isValid(), QString("No cell %1, %2").arg(row).arg(column));
    list.scrollTo(cell);
    return list.visualRect(cell).center();
}

}  // namespace

void ShowWindow(QWidget& window) {
    window.show();
    window.activateWindow();
    Require(RunUntil([&] { return window.isActiveWindow(); }), "The window did not become active");
}

QAbstractButton& Button(const QWidget& parent, const QString& text) {
    return *VisibleWithText<QAbstractButton>(parent, text).first();
}

QAction& Action(const QWidget& parent, const QString& text) {
    const QList<const QWidget*> holders = parent.findChildren<const QWidget*>() << &parent;
    for (const QWidget* holder : holders) {
        for (QAction* action : holder->actions()) {
            if (!action->menu() && action->isVisible() && AsRead(action->text()) == AsRead(text)) return *action;
        }
    }
    throw std::runtime_error("No command " + text.toStdString());
}

QWidget& FieldWidget(const QWidget& parent, const QString& label) {
    for (QLabel* found : VisibleWithText<QLabel>(parent, label)) {
        if (QWidget* field = FieldOf(*found)) return *field;
    }
    throw std::runtime_error("No field beside " + label.toStdString());
}

QString FieldText(const QWidget& parent, const QString& label) {
    const QWidget& field = FieldWidget(parent, label);
    return field.property(field.inherits("QComboBox") ? "currentText" : "text").toString();
}

QStringList Labels(const QWidget& parent) {
    QStringList texts;
    for (const QLabel* label : parent.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&parent) && !label->text().isEmpty()) texts.append(label->text());
    }
    return texts;
}

void Click(const QWidget& parent, const QString& buttonText) {
    QAbstractButton& button = Button(parent, buttonText);
    Require(button.isEnabled(), buttonText + " is disabled");
    RequireReachable(button, buttonText);
    button.click();
}

void Trigger(const QWidget& parent, const QString& actionText) {
    QAction& action = Action(parent, actionText);
    Require(action.isEnabled(), actionText + " is disabled");
    RequireReachable(parent, actionText);
    action.trigger();
}

void Press(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(&widget, key, modifiers);
}

void Type(QWidget& widget, const QString& text) {
    Require(widget.isEnabled(), "Typing into a disabled widget");
    for (const QChar character : text) {
        // Qt's own helper knows ASCII only.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, character.toUpper().unicode(), Qt::NoModifier, character);
            QApplication::sendEvent(&widget, &event);
        }
    }
}

void Fill(const QWidget& parent, const QString& label, const QString& text) {
    QWidget& field = FieldWidget(parent, label);
    field.setFocus();
    Press(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) Press(field, Qt::Key_Delete);
    Type(field, text);
}

QStringList RowTexts(const QAbstractItemView& list, int row) {
    QStringList texts;
    for (int column = 0; column < list.model()->columnCount(); ++column) {
        texts.append(list.model()->index(row, column).data().toString());
    }
    return texts;
}

QStringList ColumnTexts(const QAbstractItemView& list, int column) {
    QStringList texts;
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        texts.append(list.model()->index(row, column).data().toString());
    }
    return texts;
}

QStringList ItemTexts(const QComboBox& list) {
    QStringList texts;
    for (int place = 0; place < list.count(); ++place) {
        texts.append(list.itemText(place));
    }
    return texts;
}

void ClickCell(QAbstractItemView& list, int row, int column, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, CellCenter(list, row, column));
}

void DoubleClickCell(QAbstractItemView& list, int row, int column) {
    ClickCell(list, row, column);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, CellCenter(list, row, column));
}

bool ShowsAllOf(const QLineEdit& edit) {
    constexpr int kInnerMargin = 2;  // The edit's own space on either side of its text, inside its frame.
    const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) : 0;
    const QMargins text = edit.textMargins();
    const int room = edit.contentsRect().width() - 2 * (frame + kInnerMargin) - text.left() - text.right();
    return edit.fontMetrics().horizontalAdvance(edit.text()) <= room;
}

void SaveScreenshot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("GK_SCREENSHOTS");
    if (folder.isEmpty()) return;
    RunPending();
    Require(QDir().mkpath(folder) && window.grab().save(folder + '/' + name + ".png"), "Cannot save " + name);
}

}  // namespace gk::testkit
