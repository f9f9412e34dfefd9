#include "ui/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace gk::ui {
namespace {

QMessageBox::Icon IconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information: return QMessageBox::Information;
        case MessageKind::Warning: return QMessageBox::Warning;
        case MessageKind::Error: return QMessageBox::Critical;
        case MessageKind::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok: return QMessageBox::Ok;
        case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
        case MessageButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

Answer AnswerOf(int button) {
    switch (button) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Ignore: return Answer::Ignore;
        default: return Answer::Cancel;
    }
}

/// The box deletes itself when it is closed.
QMessageBox* MakeBox(const MessageBoxContent& content, QWidget* parent) {
    const QString caption = content.caption.isEmpty() ? QApplication::applicationName() : content.caption;
    auto* box = new QMessageBox(IconOf(content.kind), caption, content.text, ButtonsOf(content.buttons), parent);
    box->setTextFormat(Qt::PlainText);
    if (box->button(QMessageBox::Retry)) box->setDefaultButton(QMessageBox::Retry);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_QuitOnClose, false);
    return box;
}

}  // namespace

Answer CScreenMessageBoxes::Show(const MessageBoxContent& content) {
    QWidget* const modal = QApplication::activeModalWidget();
    // The caller may be showing the wait cursor, but now it is the operator's turn.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int button = MakeBox(content, modal ? modal : QApplication::activeWindow())->exec();
    QApplication::restoreOverrideCursor();
    return AnswerOf(button);
}

void CScreenMessageBoxes::Post(const MessageBoxContent& content) {
    // Without a parent, so that it outlives whichever dialog happens to be open.
    QMessageBox* const box = MakeBox(content, nullptr);
    box->setModal(false);
    box->show();
}

}  // namespace gk::ui
