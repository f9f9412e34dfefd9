#pragma once

#include <QDialog>

#include "protocol/edition.h"
#include "ui/product.h"

namespace gk::ui {

/// The about box of all four programs, each with its own wording of the version.
class CAboutDlg final : public QDialog {
    Q_OBJECT

public:
    CAboutDlg(Product product, CEdition edition, QWidget* parent = nullptr);

private:
    static QString VersionLine(Product product);
};

}  // namespace gk::ui
