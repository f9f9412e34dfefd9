#include "console/operations/path_field.h"

#include <QBoxLayout>
#include <QLabel>

#include "ui/forms.h"

namespace gk::console {
namespace {

constexpr int kPathCharacters = 40;

}  // namespace

PathField::PathField() : row(new QWidget), location(new QLineEdit), browse(new QPushButton(QStringLiteral("..."))) {
    location->setReadOnly(true);
    location->setMinimumWidth(location->fontMetrics().averageCharWidth() * kPathCharacters);
    ui::PressOnlyWhenFocused(*browse);
    browse->setMaximumWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 2);
    browse->setToolTip(QObject::tr("Choose the file"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->addWidget(location, 1);
    layout->addWidget(browse);
}

void PathField::AddTo(QFormLayout& form, const QString& caption) const {
    auto* label = new QLabel(caption);
    label->setBuddy(location);
    form.addRow(label, row);
}

}  // namespace gk::console
