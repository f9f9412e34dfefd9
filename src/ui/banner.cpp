#include "ui/banner.h"

#include <QBoxLayout>
#include <QLinearGradient>
#include <QPainter>

#include "ui/icons.h"

namespace gk::ui {
namespace {

constexpr int kIconSide = 72;
constexpr int kGap = 12;
constexpr int kContentMargin = 18;

QColor BrandColor(Brand brand) {
    switch (brand) {
        case Brand::Own: return {0x12, 0x2c, 0x4d};
        case Brand::FirstPartner: return {0x4d, 0x16, 0x24};
        case Brand::SecondPartner: return {0x2b, 0x2f, 0x33};
    }
    return {};
}

}  // namespace

CBanner::CBanner(Product product, CEdition edition, QWidget* parent)
    : QWidget(parent), m_product(product), m_brand(edition.Branding()) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
}

QSize CBanner::sizeHint() const {
    return {160, 200};
}

void CBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, BrandColor(m_brand));
    background.setColorAt(1, BrandColor(m_brand).lighter(160));
    painter.fillRect(rect(), background);

    QFont nameFont = font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.6);
    nameFont.setBold(true);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int top = (height() - kIconSide - kGap - nameHeight) / 2;
    ProductIcon(m_product).paint(&painter, QRect((width() - kIconSide) / 2, top, kIconSide, kIconSide));

    painter.setFont(nameFont);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, top + kIconSide + kGap, width(), nameHeight), Qt::AlignCenter, ProductName(m_product));
}

void LayOutWithBanner(QWidget& dialog, CBanner* banner, QLayout* content) {
    content->setContentsMargins(kContentMargin, kContentMargin, kContentMargin, kContentMargin);
    content->setSpacing(kGap);
    auto* layout = new QHBoxLayout(&dialog);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addLayout(content, 1);
}

}  // namespace gk::ui
