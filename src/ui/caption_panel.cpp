#include "ui/caption_panel.h"

#include <QGridLayout>
#include <QIcon>

#include "ui/forms.h"

namespace gk::ui {
namespace {

constexpr int kIconSide = 48;
constexpr int kMinimumHeight = 75;
constexpr int kMargin = 12;

}  // namespace

CCaptionPanel::CCaptionPanel(QWidget* parent)
    : QWidget(parent), m_icon(new QLabel), m_title(MakeHeading()), m_description(MakePlainLabel()) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // A long title or description takes more lines rather than widening the sheet.
    m_title->setWordWrap(true);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignTop);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setHorizontalSpacing(kMargin);
    layout->setVerticalSpacing(kMargin / 3);
    layout->addWidget(m_icon, 0, 0, 2, 1);
    layout->addWidget(m_title, 0, 1);
    layout->addWidget(m_description, 1, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    m_icon->setMinimumHeight(kMinimumHeight - 2 * kMargin);
}

void CCaptionPanel::SetIcon(const QIcon& icon) {
    m_icon->setPixmap(icon.pixmap(QSize(kIconSide, kIconSide), devicePixelRatio()));
}

}  // namespace gk::ui
