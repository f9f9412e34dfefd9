#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace gk::ui {

/// A progress bar with the share done written beside it, for a job that the operator watches item by item.
class CPercentBar : public QWidget {
public:
    /// `format` writes the share, "%1" being the whole per cent done; the label keeps room for 100 of it.
    explicit CPercentBar(QString format = "%1%", QWidget* parent = nullptr);

    /// An empty bar of `total` steps, and no share.
    void Start(int total);
    /// Shows `done` steps and their share at once, even while a loop keeps the events waiting.
    void Show(int done, const QString& format = {});
    /// An empty bar without range or share.
    void Clear();

    /// For a job whose own notices move the bar and write beside it.
    QProgressBar& Bar() const { return *m_bar; }
    QLabel& Share() const { return *m_share; }

private:
    QString m_format;
    QProgressBar* m_bar;
    QLabel* m_share;
};

}  // namespace gk::ui
