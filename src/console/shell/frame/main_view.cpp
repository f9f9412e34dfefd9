#include "console/shell/frame/main_view.h"

#include <QVBoxLayout>

#include "ui/banner.h"

namespace gk::console {
namespace {

constexpr QSize kMarkSize{200, 200};

}  // namespace

CMainView::CMainView(CEdition edition) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    if (edition.Branding() == Brand::SecondPartner) return;

    auto* mark = new ui::CBanner(ui::Product::Console, edition);
    mark->setFixedSize(kMarkSize);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mark, 0, Qt::AlignCenter);
}

}  // namespace gk::console
