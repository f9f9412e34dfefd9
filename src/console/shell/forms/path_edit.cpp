#include "console/shell/forms/path_edit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QToolButton>

#include "ui/edits.h"

namespace gk::console {
namespace {

/// What the server's database keeps of a path.
constexpr int kMaxPathBytes = 254;

}  // namespace

CPathEdit::CPathEdit(const FileKind& kind) : m_edit(new ui::CFilteredEdit(ui::Characters::Any, kMaxPathBytes)) {
    auto* choose = new QToolButton;
    choose->setText("...");
    connect(choose, &QToolButton::clicked, this, [this, kind] {
        if (const QString path = ChooseSavePath(*this, kind); !path.isEmpty()) m_edit->setText(path);
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_edit);
    layout->addWidget(choose);
    setFocusProxy(m_edit);
}

bool CPathEdit::Check(ui::CMessageBoxes& messages) const {
    // The server takes no relative path: it would not mean what the operator sees. A chosen path can be too long, and
    // would then be cut to that of another file.
    const QFileInfo file(m_edit->text());
    if (file.isAbsolute() && !file.completeBaseName().isEmpty() && m_edit->hasAcceptableInput()) return true;
    messages.Warn(QObject::tr("Please enter the file path."));
    m_edit->setFocus();
    m_edit->selectAll();
    return false;
}

}  // namespace gk::console
