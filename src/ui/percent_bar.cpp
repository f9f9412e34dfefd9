#include "ui/percent_bar.h"

#include <QHBoxLayout>

#include "ui/forms.h"

namespace gk::ui {

CPercentBar::CPercentBar(QString format, QWidget* parent)
    : QWidget(parent), m_format(std::move(format)), m_bar(new QProgressBar), m_share(MakePlainLabel()) {
    m_bar->setTextVisible(false);
    m_share->setMinimumWidth(m_share->fontMetrics().horizontalAdvance(m_format.arg(100)));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_bar, 1);
    layout->addWidget(m_share);
}

void CPercentBar::Start(int total) {
    m_bar->setRange(0, total);
    m_bar->setValue(0);
    m_share->clear();
}

void CPercentBar::Show(int done, const QString& format) {
    m_bar->setValue(done);
    const int total = m_bar->maximum() - m_bar->minimum();
    m_share->setText((format.isEmpty() ? m_format : format).arg(total > 0 ? done * 100 / total : 100));
    m_share->repaint();
}

void CPercentBar::Clear() {
    m_bar->reset();
    m_share->clear();
}

}  // namespace gk::ui
