#pragma once

#include <QWidget>

#include "protocol/edition.h"

namespace gk::console {

/// The start view, which in most editions shows the product's mark.
class CMainView final : public QWidget {
public:
    explicit CMainView(CEdition edition);
};

}  // namespace gk::console
