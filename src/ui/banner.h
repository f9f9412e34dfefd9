#pragma once

#include <QIcon>
#include <QWidget>

#include "protocol/edition.h"
#include "ui/product.h"

namespace gk::ui {

/// The product's icon and name on the colours of the edition's brand, for the left side of a dialog.
class CBanner final : public QWidget {
public:
    CBanner(Product product, CEdition edition, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Product m_product;
    Brand m_brand;
};

/// Lays a dialog out as the banner on the left and `content` on the right.
void LayOutWithBanner(QWidget& dialog, CBanner* banner, QLayout* content);

}  // namespace gk::ui
