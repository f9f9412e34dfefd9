#include "ui/icons.h"

#include <array>
#include <utility>

#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>

// A static library's resources are linked only when something names them, which works outside namespaces alone.
static void LinkIcons() {
    Q_INIT_RESOURCE(icons);
}

namespace gk::ui {
namespace {

constexpr std::array kProductNames = {"product-server", "product-watchdog", "product-console", "product-monitor"};
constexpr std::array kMarkNames = {"mark-good", "mark-error", "mark-warning", "mark-time", "mark-offline", "mark-new"};

QString MarkName(Mark mark) {
    return kMarkNames.at(static_cast<std::size_t>(mark));
}

/// Draws a picture and its mark, if any. Making one reads no file and what it draws is cached by name, so a list may
/// ask for a new icon each time it paints a row.
class COwnIconEngine final : public QIconEngine {
public:
    COwnIconEngine(QString picture, QString mark) : m_picture(std::move(picture)), m_mark(std::move(mark)) {}

    QIconEngine* clone() const override { return new COwnIconEngine(m_picture, m_mark); }
    QString iconName() override { return m_mark.isEmpty() ? m_picture : m_picture + '+' + m_mark; }

    /// Window managers and trays ask for these.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {22, 22}, {32, 32}, {48, 48}, {128, 128}};
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QSize(1, 1).scaled(size, Qt::KeepAspectRatio);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const int side = actualSize(size, mode, state).width();
        const QString key = QString("gk:%1:%2:%3").arg(iconName()).arg(side).arg(mode);
        QPixmap result;
        if (side > 0 && !QPixmapCache::find(key, &result)) {
            result = Render(side, mode);
            QPixmapCache::insert(key, result);
        }
        return result;
    }

private:
    QPixmap Render(int side, QIcon::Mode mode) const {
        LinkIcons();
        QPixmap result(side, side);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        const auto draw = [&](const QString& name, const QRect& area) {
            QIcon(":/icons/" + name + ".svg").paint(&painter, area, Qt::AlignCenter, mode);
        };
        draw(m_picture, result.rect());
        const int markSide = side * 9 / 16;
        if (!m_mark.isEmpty()) draw(m_mark, QRect(side - markSide, side - markSide, markSide, markSide));
        return result;
    }

    QString m_picture;
    QString m_mark;
};

}  // namespace

QIcon ProductIcon(Product product) {
    return OwnIcon(kProductNames.at(static_cast<std::size_t>(product)));
}

QIcon MarkIcon(Mark mark) {
    return OwnIcon(MarkName(mark));
}

QIcon OwnIcon(const QString& name) {
    return QIcon(new COwnIconEngine(name, {}));
}

QIcon OwnIcon(const QString& name, Mark mark) {
    return QIcon(new COwnIconEngine(name, MarkName(mark)));
}

}  // namespace gk::ui
