#include "monitor/errors.h"

#include <QObject>

#include "ui/client/error_text.h"

namespace gk::monitor {

QString BrokenLinkText() {
    return QObject::tr("Server connection has an error to send a message to server.\n\nPlease restart Program.");
}

void ShowListError(ui::CMessageBoxes& messages, ResultCode code) {
    if (code == GKPVAPI_ERROR_SENDMSGFAIL) return messages.Warn(BrokenLinkText());
    messages.Warn(QObject::tr("Failed to retrieve list information.") + '\n' +
                  ui::GetErrorText(code, ui::Product::Monitor));
}

}  // namespace gk::monitor
