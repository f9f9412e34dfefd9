#pragma once

#include <array>

#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

#include "console/shell/context.h"
#include "console/shell/lists/message_list.h"
#include "sdk/message_info.h"

namespace gk::console {

/// How the lines are stored, which decides what they may hold: a new message takes letters, digits and `.*-/_:!`, a
/// change of one the same without `:` and `!`; the client library refuses anything else.
enum class MessageStore { Register, Update };

/// The five lines of a terminal message, each of which takes only what that store takes: anything else cannot be
/// typed, and is left out of a stored line that is shown.
class CMessageLines final : public QWidget {
    Q_OBJECT

public:
    explicit CMessageLines(MessageStore store);

    void Show(const MessageRow::Lines& lines);
    MessageRow::Lines Lines() const;
    /// Writes the lines into the record, in order.
    void StoreIn(sdk::CMessageInfo& message) const;

private:
    std::array<QLineEdit*, std::tuple_size_v<MessageRow::Lines>> m_edits;
    QRegularExpression m_refused;  ///< A character that the store does not take.
};

/// Shows a failed call on messages: in the words of the codes that concern messages, else `failure` with the code.
void ShowMessageError(const Context& context, ResultCode code, const QString& failure);

}  // namespace gk::console
