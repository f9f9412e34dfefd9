#include "console/logs/sys_info_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/logs/event_texts.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "ui/caption_panel.h"
#include "ui/client/display_texts.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::console {
namespace {

constexpr int kMargin = 12;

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
    setWindowTitle(tr("System Log"));
    auto* caption = new ui::CCaptionPanel;
    caption->SetIcon(QIcon::fromTheme("view-history"));
    caption->SetTitle(tr("Basic Information"));
    caption->SetDescription(tr("This page shows detail informaiton for the system log."));

    const CEdition edition = context.edition;
    QWidget* const basic = ui::MakeValueGroup(
        tr("Basic information"),
        {{tr("Event time: "), ui::FormatDateTime(event.get_EventTime(), edition)},
         {tr("Location: "), LocationText(event.get_Source())},
         {tr("User ID: "), ui::MaskedUserId(event.get_UserID(), edition)},
         {tr("Category: "), GetCategoryText(event.get_Category())},
         {tr("Type: "), GetEventText(event.get_Action())},
         {tr("Error code: "), QString::asprintf("0x%x", static_cast<std::uint32_t>(event.get_Result()))}});
    const QString detail = edition.MasksUserIds() ? QString() : ui::ToQString(event.get_Detail());
    QWidget* const description = ui::MakeValueGroup(tr("Description"), {{QString(), detail}});

    QDialogButtonBox* const buttons = ui::MakeButtonBox(*this, QDialogButtonBox::NoButton);
    buttons->addButton(tr("Cl&ose"), QDialogButtonBox::AcceptRole)->setDefault(true);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(kMargin, 0, kMargin, kMargin);
    body->addWidget(basic);
    body->addWidget(description);
    body->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(caption);
    layout->addLayout(body, 1);
}

}  // namespace gk::console
