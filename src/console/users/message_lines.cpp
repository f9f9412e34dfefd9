#include "console/users/message_lines.h"

#include <QFormLayout>
#include <QRegularExpressionValidator>

#include "console/shell/session/error_reporter.h"

namespace gk::console {
namespace {

/// What a line of the record holds.
constexpr int kLineLength = 15;

}  // namespace

CMessageLines::CMessageLines(MessageStore store) {
    auto* layout = new QFormLayout(this);
    layout->setContentsMargins({});
    const QString punctuation = store == MessageStore::Register ? ".*\\-/_:!" : ".*\\-/_";
    auto* validator =
        new QRegularExpressionValidator(QRegularExpression(QString("[A-Za-z0-9%1]*").arg(punctuation)), this);
    m_refused.setPattern(QString("[^A-Za-z0-9%1]").arg(punctuation));
    for (std::size_t line = 0; line < m_edits.size(); ++line) {
        QLineEdit* edit = m_edits[line] = new QLineEdit;
        edit->setMaxLength(kLineLength);
        edit->setValidator(validator);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(kLineLength + 2, 'W')));
        layout->addRow(tr("%1 :").arg(line + 1), edit);
    }
}

void CMessageLines::Show(const MessageRow::Lines& lines) {
    // A line stored by other means may hold what this store refuses, which would have Apply refused whatever the
    // operator typed; so it shows what Apply can store.
    for (std::size_t line = 0; line < m_edits.size(); ++line) {
        m_edits[line]->setText(QString(lines[line]).remove(m_refused));
    }
}

MessageRow::Lines CMessageLines::Lines() const {
    MessageRow::Lines lines;
    for (std::size_t line = 0; line < m_edits.size(); ++line) {
        lines[line] = m_edits[line]->text();
    }
    return lines;
}

void CMessageLines::StoreIn(sdk::CMessageInfo& message) const {
    const MessageRow::Lines lines = Lines();
    message.put_MessageLine1(lines[0].toStdString());
    message.put_MessageLine2(lines[1].toStdString());
    message.put_MessageLine3(lines[2].toStdString());
    message.put_MessageLine4(lines[3].toStdString());
    message.put_MessageLine5(lines[4].toStdString());
}

void ShowMessageError(const Context& context, ResultCode code, const QString& failure) {
    switch (code) {
        case GKPVAPI_ERROR_MESSAGEDATEEXIST: context.messages.Warn(QObject::tr("The date is already exist.")); return;
        case GKPVAPI_ERROR_INVALIDMESSAGETEXT:
            context.messages.Warn(QObject::tr("This message has the invalid characters."));
            return;
        default: context.errors.ShowError(failure, code);
    }
}

}  // namespace gk::console
