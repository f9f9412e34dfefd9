#pragma once

#include "protocol/result_codes.h"
#include "protocol/terminal_model.h"
#include "ui/message_boxes.h"

namespace gk::console {

class CReconnectQueue;

/// Tells the operator why a call to the server failed.
///
/// `text` is the caller's own account, with its IDs filled in. A code that has words of its own replaces it; any other
/// is shown below it by name and number. A broken link asks whether to reconnect and gives `Answer::Cancel` either
/// way: the caller is to give up. The reconnect comes after it has returned.
class CErrorReporter {
public:
    using Buttons = ui::MessageButtons;

    CErrorReporter(ui::CMessageBoxes& messages, CReconnectQueue& reconnects);

    ui::Answer ShowError(const QString& text, ResultCode code, Buttons buttons = Buttons::Ok);

    /// For something done to a user.
    ui::Answer ShowUserError(const QString& text, ResultCode code, Buttons buttons = Buttons::Ok);

    /// For something done to a terminal, a zone, a group or a privilege.
    ui::Answer ShowNodeError(const QString& text, NodeId node, ResultCode code, Buttons buttons = Buttons::Ok);

    /// For a step of a batch job that concerns a user at a terminal.
    ui::Answer ShowBatchError(const QString& text, NodeId node, ResultCode code, Buttons buttons = Buttons::Ok);

    /// `ShowError` for a list that could not be fetched.
    void ShowListError(ResultCode code);

    /// What `ShowBatchError` says, for a caller who asks his own question about it. `node` is 0 when the step concerns
    /// no one terminal.
    static QString BatchErrorText(const QString& text, NodeId node, ResultCode code);

private:
    ui::Answer Show(unsigned operation, const QString& text, NodeId node, ResultCode code, Buttons buttons);

    ui::CMessageBoxes& m_messages;
    CReconnectQueue& m_reconnects;
};

}  // namespace gk::console
