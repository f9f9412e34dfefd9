#include "console/logs/sys_info_sheet.h"

#include <QVBoxLayout>

#include "console/logs/event_texts.h"
#include "console/logs/log_detail_frame.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "ui/client/display_texts.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::console {
namespace {

/// The console, or the terminal that the entry concerns.
QString LocationText(std::int32_t source) {
    if (source == 0) return "Portiva";
    return QString("%1: %2").arg(QObject::tr("Terminal ID")).arg(source);
}

}  // namespace

void CSysInfoSheet::Show(const Context& context, std::int32_t logIndex, QWidget* parent) {
    const auto event = context.session.Portiva().get_SystemEventLog();
    if (const ResultCode code = event->GetSystemEventLog(logIndex); code != kOk) {
        context.errors.ShowError(tr("Failed to retrieve log information."), code);
        return;
    }
    CSysInfoSheet(context, *event, parent).exec();
}

CSysInfoSheet::CSysInfoSheet(const Context& context, const sdk::CSystemEventLog& event, QWidget* parent)
    : QDialog(parent) {
    const CEdition edition = context.edition;
    auto* content = new QWidget;
    auto* groups = new QVBoxLayout(content);
    groups->setContentsMargins({});
    groups->addWidget(ui::MakeValueGroup(
        tr("Basic information"),
        {{tr("Event time: "), ui::FormatDateTime(event.get_EventTime(), edition)},
         {tr("Location: "), LocationText(event.get_Source())},
         {tr("User ID: "), ui::MaskedUserId(event.get_UserID(), edition)},
         {tr("Category: "), GetCategoryText(event.get_Category())},
         {tr("Type: "), GetEventText(event.get_Action())},
         {tr("Error code: "), QString::asprintf("0x%x", static_cast<std::uint32_t>(event.get_Result()))}}));
    const QString detail = edition.MasksUserIds() ? QString() : ui::ToQString(event.get_Detail());
    groups->addWidget(ui::MakeValueGroup(tr("Description"), {{QString(), detail}}));
    FrameLogDetail(*this, tr("System Log"), tr("This page shows detail informaiton for the system log."), content);
}

}  // namespace gk::console
