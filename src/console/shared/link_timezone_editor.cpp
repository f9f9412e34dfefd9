#include "console/shared/link_timezone_editor.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "console/shell/display_texts.h"
#include "console/shell/session/timezone_cache.h"

namespace gk::console {

CLinkTimezoneEditorBase::CLinkTimezoneEditorBase(const Context& context, const QString& title, const QString& caption,
                                                 ui::CReportListCtrl* list, QWidget* parent)
    : QDialog(parent), m_context(context), m_list(list), m_apply(new QPushButton(tr("&Apply"))) {
    setWindowTitle(title);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(m_apply, QDialogButtonBox::ApplyRole);
    auto* close = buttons->addButton(tr("&Close"), QDialogButtonBox::AcceptRole);
    m_apply->setEnabled(false);
    connect(m_apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    auto* listCaption = new QLabel(caption);
    listCaption->setBuddy(list);
    layout->addWidget(listCaption);
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
}

QString CLinkTimezoneEditorBase::CodeText(std::int32_t code) const {
    return code == 0 ? tr("Default(0)") : FormatIdName(code, m_context.timezones.NameOf(code));
}

void CLinkTimezoneEditorBase::LoadTimezones() {
    m_context.timezones.LoadTimezones();
}

QStringList CLinkTimezoneEditorBase::Choices() {
    LoadTimezones();
    QStringList texts{CodeText(0)};
    m_choiceCodes = {0};
    for (std::int32_t code = 1; code <= static_cast<std::int32_t>(kTimezoneCount); ++code) {
        if (m_context.timezones.NameOf(code).isEmpty()) continue;
        texts.append(CodeText(code));
        m_choiceCodes.push_back(code);
    }
    return texts;
}

std::optional<std::int32_t> CLinkTimezoneEditorBase::CodeOfChoice(int place) const {
    if (place < 0 || place >= static_cast<int>(m_choiceCodes.size())) return std::nullopt;
    return m_choiceCodes[place];
}

}  // namespace gk::console
