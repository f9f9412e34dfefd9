#include "ui/tree_sheet.h"

#include <algorithm>
#include <utility>

#include <QGridLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include "ui/caption_panel.h"
#include "ui/forms.h"

namespace gk::ui {
namespace {

constexpr int kPageIndexRole = Qt::UserRole;
constexpr int kNoPage = -1;
constexpr int kMargin = 12;

class CPageTree final : public QTreeWidget {
public:
    CPageTree() {
        setHeaderHidden(true);
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setIconSize({22, 22});
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

    /// As wide as its longest caption.
    QSize sizeHint() const override { return {std::max(sizeHintForColumn(0) + 2 * kMargin, 160), 240}; }

protected:
    /// Going up must pass over a group, which would hand the selection straight back.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        QModelIndex target = QTreeWidget::moveCursor(action, modifiers);
        while (action == MoveUp && target.isValid() && target.data(kPageIndexRole).toInt() == kNoPage) {
            target = indexAbove(target);
        }
        return target;
    }
};

/// The pages join the dialog after the buttons, but Tab is to reach them first.
void MoveToEndOfTabOrder(QDialogButtonBox& box) {
    box.setFocusProxy(nullptr);
    box.setFocusPolicy(Qt::NoFocus);
    const auto isStop = [&](const QWidget* widget) {
        return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && !box.isAncestorOf(widget);
    };
    QWidget* last = box.window()->previousInFocusChain();
    while (last != box.window() && !isStop(last)) {
        last = last->previousInFocusChain();
    }
    for (int place = 0; place < box.layout()->count(); ++place) {
        QWidget* const button = box.layout()->itemAt(place)->widget();
        if (button) QWidget::setTabOrder(std::exchange(last, button), button);
    }
}

QLabel* MakePageCaption() {
    QLabel* const label = MakeHeading();
    label->setMargin(kMargin / 2);
    label->setBackgroundRole(QPalette::Highlight);
    label->setForegroundRole(QPalette::HighlightedText);
    label->setAutoFillBackground(true);
    return label;
}

}  // namespace

CPropPage::CPropPage(QString title, QString description)
    : m_title(std::move(title)), m_description(std::move(description)) {}

CTreeSheet::CTreeSheet(const QString& title, const QIcon& icon, QWidget* parent)
    : QDialog(parent),
      m_captionPanel(new CCaptionPanel),
      m_tree(new CPageTree),
      m_pageCaption(MakePageCaption()),
      m_stack(new QStackedWidget),
      m_buttons(MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply)) {
    setWindowTitle(title);
    m_captionPanel->SetIcon(icon);

    auto* body = new QGridLayout;
    body->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    body->setSpacing(kMargin);
    body->addWidget(m_tree, 0, 0, 2, 1);
    body->addWidget(m_pageCaption, 0, 1);
    body->addWidget(m_stack, 1, 1);
    body->addWidget(m_buttons, 2, 0, 1, 2);
    body->setRowStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_captionPanel);
    layout->addLayout(body, 1);

    UpdateApply();
    connect(m_buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            [this] { Save(SaveReason::Apply); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CTreeSheet::OnItemChosen);
}

void CTreeSheet::AddPage(CPropPage* page, const Entry& entry) {
    m_pages.push_back(page);
    m_pageItems.push_back(AddItem(entry, m_stack->addWidget(page)));
    connect(page, &CPropPage::Changed, this, [this, page] {
        if (page->IsLoaded()) m_changedPages.insert(page);
        UpdateApply();
    });
    connect(page, &CPropPage::Unchanged, this, [this, page] {
        m_changedPages.erase(page);
        UpdateApply();
    });
}

void CTreeSheet::AddGroup(const Entry& entry) {
    AddItem(entry, kNoPage);
}

void CTreeSheet::SelectPage(CPropPage* page) {
    m_tree->setCurrentItem(m_pageItems.at(m_stack->indexOf(page)));
}

CPropPage* CTreeSheet::CurrentPage() const {
    return static_cast<CPropPage*>(m_stack->currentWidget());
}

int CTreeSheet::exec() {
    if (!m_pages.empty() && !LoadPage(*CurrentPage())) return Rejected;
    // Qt would open it at no more than part of the screen; the widest page, with every column of its lists, is to
    // fit where the screen has the room.
    if (!testAttribute(Qt::WA_Resized)) ResizeWithinScreen(*this, sizeHint());
    return QDialog::exec();
}

void CTreeSheet::accept() {
    if (Save(SaveReason::Ok)) QDialog::accept();
}

bool CTreeSheet::SaveAllPages(SaveReason) {
    return std::ranges::all_of(m_pages, [this](CPropPage* page) { return ValidatePage(page); }) &&
           std::ranges::all_of(m_pages, &SavePage);
}

bool CTreeSheet::ValidatePage(CPropPage* page) {
    if (!page->IsLoaded() || page->Validate()) return true;
    QWidget* const field = page->focusWidget();
    SelectPage(page);
    if (field) field->setFocus();
    return false;
}

void CTreeSheet::showEvent(QShowEvent* event) {
    if (!m_pages.empty() && !m_tree->currentItem()) SelectPage(m_pages.front());
    MoveToEndOfTabOrder(*m_buttons);
    QDialog::showEvent(event);
}

QTreeWidgetItem* CTreeSheet::AddItem(const Entry& entry, int pageIndex) {
    const auto parents = m_tree->findItems(entry.under, Qt::MatchFixedString | Qt::MatchRecursive);
    auto* item = new QTreeWidgetItem(parents.value(0, m_tree->invisibleRootItem()), {entry.caption});
    item->setIcon(0, entry.icon);
    item->setData(0, kPageIndexRole, pageIndex);
    if (pageIndex == kNoPage) item->setFlags(Qt::ItemIsEnabled);
    m_tree->expandAll();
    m_tree->updateGeometry();
    return item;
}

void CTreeSheet::OnItemChosen(QTreeWidgetItem* item) {
    if (!item) return;
    const int index = item->data(0, kPageIndexRole).toInt();
    if (index == kNoPage) {
        // Later, because the tree is still in the middle of selecting the group.
        const auto handOn = [this, item] { m_tree->setCurrentItem(item->child(0)); };
        if (item->childCount() > 0) QMetaObject::invokeMethod(this, handOn, Qt::QueuedConnection);
        return;
    }

    CPropPage& page = *m_pages.at(index);
    if (!LoadPage(page)) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    m_stack->setCurrentIndex(index);
    m_pageCaption->setText(item->text(0));
    m_captionPanel->SetTitle(page.Title());
    m_captionPanel->SetDescription(page.Description());
    page.OnSetActive();
}

bool CTreeSheet::LoadPage(CPropPage& page) {
    if (!page.m_loaded) page.m_loaded = page.Load();
    return page.m_loaded;
}

bool CTreeSheet::Save(SaveReason reason) {
    const bool saved = SaveAllPages(reason);
    m_saveFailed = !saved;
    if (saved) m_changedPages.clear();
    UpdateApply();
    return saved;
}

void CTreeSheet::UpdateApply() {
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(m_saveFailed || !m_changedPages.empty());
}

}  // namespace gk::ui
