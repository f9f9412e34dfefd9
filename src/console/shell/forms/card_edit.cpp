#include "console/shell/forms/card_edit.h"

#include <QHBoxLayout>

#include "ui/edits.h"

namespace gk::console {
namespace {

void LimitPart(QLineEdit& edit, std::uint32_t limit) {
    const QString greatest = QString::number(limit);
    if (edit.text().toULongLong() > limit) edit.setText(greatest);
    if (edit.maxLength() == greatest.size()) return;
    // A shorter edit cuts its text at the end, so zeros at the front must go first.
    if (!edit.text().isEmpty()) edit.setText(QString::number(edit.text().toUInt()));
    edit.setMaxLength(static_cast<int>(greatest.size()));
}

}  // namespace

CCardEdit::CCardEdit(CardType type, QWidget* parent)
    : QWidget(parent),
      m_type(type),
      m_site(new ui::CFilteredEdit(ui::Characters::Digits)),
      m_number(new ui::CFilteredEdit(ui::Characters::Digits)) {
    m_site->setObjectName("site");
    m_site->setPlaceholderText(tr("Site code"));
    m_number->setObjectName("number");
    m_number->setPlaceholderText(tr("Card number"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_site, 1);
    layout->addWidget(m_number, 2);
    setFocusProxy(m_site);

    for (const QLineEdit* edit : {m_site, m_number}) {
        connect(edit, &QLineEdit::textEdited, this, [this] {
            Limit();
            emit Edited();
        });
    }
    Limit();
}

void CCardEdit::SetCardType(CardType type) {
    m_type = type;
    Limit();
}

void CCardEdit::SetCard(std::uint32_t card) {
    m_shownCard = card;
    const CardParts parts = DecodeCard(card, m_type);
    m_site->setText(QString::number(parts.site));
    m_number->setText(QString::number(parts.number));
}

void CCardEdit::Clear() {
    m_shownCard = 0;
    m_site->clear();
    m_number->clear();
}

std::uint32_t CCardEdit::Card() const {
    return Parts() == DecodeCard(m_shownCard, m_type) ? m_shownCard : EncodeCard(Parts(), m_type);
}

bool CCardEdit::IsComplete() const {
    return !m_site->text().isEmpty() && !m_number->text().isEmpty();
}

void CCardEdit::Limit() {
    const CardParts limits = CardLimits(m_type);
    LimitPart(*m_site, limits.site);
    LimitPart(*m_number, limits.number);
}

CardParts CCardEdit::Parts() const {
    return {.site = m_site->text().toUInt(), .number = m_number->text().toUInt()};
}

}  // namespace gk::console
