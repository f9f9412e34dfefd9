#include "ui/product.h"

#include <QObject>

namespace gk::ui {

QString ProductName(Product product) {
    switch (product) {
        case Product::Server: return QObject::tr("Gatehall");
        case Product::Watchdog: return QObject::tr("GKSvrChk");
        case Product::Console: return QObject::tr("Portiva");
        case Product::Monitor: return QObject::tr("Vigilo");
    }
    return {};
}

}  // namespace gk::ui
