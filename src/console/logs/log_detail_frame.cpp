#include "console/logs/log_detail_frame.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/caption_panel.h"
#include "ui/forms.h"

namespace gk::console {

void FrameLogDetail(QDialog& dialog, const QString& title, const QString& description, QWidget* content) {
    constexpr int kMargin = 12;
    dialog.setWindowTitle(title);
    auto* caption = new ui::CCaptionPanel;
    caption->SetIcon(QIcon::fromTheme("view-history"));
    caption->SetTitle(QObject::tr("Basic Information"));
    caption->SetDescription(description);
    QDialogButtonBox* const buttons = ui::MakeButtonBox(dialog, QDialogButtonBox::NoButton);
    buttons->addButton(QObject::tr("Cl&ose"), QDialogButtonBox::AcceptRole)->setDefault(true);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(kMargin, 0, kMargin, kMargin);
    body->addWidget(content);
    body->addWidget(buttons);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins({});
    layout->addWidget(caption);
    layout->addLayout(body, 1);
}

}  // namespace gk::console
