#pragma once

#include <array>

#include <QLineEdit>
#include <QWidget>

#include "console/shell/context.h"
#include "console/shell/lists/message_list.h"
#include "sdk/message_info.h"

namespace gk::console {

/// How the lines go to the server, which decides what they may hold: a new message takes letters, digits and
/// `.*-/_:!`, a change of one the same without `:` and `!`.
enum class MessageStore { Register, Update };

/// The five lines of a terminal message, each of which takes only what the server takes for that store; anything else
/// cannot be typed.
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
};

/// Shows a failed call on messages: in the words of the codes that concern messages, else `failure` with the code.
void ShowMessageError(const Context& context, ResultCode code, const QString& failure);

}  // namespace gk::console
