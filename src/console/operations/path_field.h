#pragma once

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace gk::console {

/// The file that a dialog sends, shown but not typed: the operator names it through the "..." button.
struct PathField {
    PathField();

    /// As a row of the form, whose caption leads to the location.
    void AddTo(QFormLayout& form, const QString& caption) const;

    QWidget* row;
    QLineEdit* location;
    QPushButton* browse;
};

}  // namespace gk::console
