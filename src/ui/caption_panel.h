#pragma once

#include <QLabel>

namespace gk::ui {

/// The strip across the top of a sheet that says what the page on show is for.
class CCaptionPanel final : public QWidget {
public:
    explicit CCaptionPanel(QWidget* parent = nullptr);

    void SetIcon(const QIcon& icon);
    void SetTitle(const QString& title) { m_title->setText(title); }
    void SetDescription(const QString& description) { m_description->setText(description); }

private:
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_description;
};

}  // namespace gk::ui
