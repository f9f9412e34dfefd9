#include "console/shell/forms/groups.h"

#include <QGridLayout>
#include <QLabel>

namespace gk::console {

QGroupBox* MakeGroup(const QString& title, std::initializer_list<FormRow> rows) {
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(0, 1);
    int line = 0;
    for (const FormRow& row : rows) {
        if (row.label.isEmpty()) {
            grid->addWidget(row.field, line, 0, 1, 2);
        } else {
            auto* label = new QLabel(row.label);
            label->setBuddy(row.field);
            grid->addWidget(label, line, 0);
            grid->addWidget(row.field, line, 1, Qt::AlignRight);
        }
        ++line;
    }
    return group;
}

}  // namespace gk::console
