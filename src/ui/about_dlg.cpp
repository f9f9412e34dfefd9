#include "ui/about_dlg.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>

#include "protocol/version.h"
#include "ui/banner.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::ui {

CAboutDlg::CAboutDlg(Product product, CEdition edition, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About %1").arg(ProductName(product)));

    auto* content = new QVBoxLayout;
    content->addStretch();
    content->addWidget(MakeHeading(VersionLine(product)));
    content->addWidget(new QLabel(tr("Gatehall door access control")));
    content->addWidget(new QLabel(tr("Copyright © Halvex. All rights reserved.")));
    content->addStretch();
    content->addWidget(MakeButtonBox(*this, QDialogButtonBox::Ok));
    LayOutWithBanner(*this, new CBanner(product, edition), content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString CAboutDlg::VersionLine(Product product) {
    const QString version = ToQString(VersionText());
    if (product == Product::Server) return tr("Version %1").arg(version);
    if (product == Product::Watchdog) return tr("GKSvrChk Version 0.3");
    return ProductName(product) + ' ' + version;
}

}  // namespace gk::ui
