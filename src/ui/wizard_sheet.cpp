#include "ui/wizard_sheet.h"

#include <algorithm>

#include <QPushButton>

namespace gk::ui {
namespace {

constexpr int kIconSide = 48;
constexpr int kNoPage = -1;

/// QWizard would leave the keyboard on Next when that is not the default button.
void FocusFirstField(const QWidget& page) {
    for (QWidget* widget = page.nextInFocusChain(); widget != &page; widget = widget->nextInFocusChain()) {
        const bool takesKeys = (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled();
        if (takesKeys && page.isAncestorOf(widget) && widget->isVisibleTo(&page)) return widget->setFocus();
    }
}

}  // namespace

CWizardPage::CWizardPage(const QString& title, const QString& description) {
    setTitle(title);
    // A page without a subtitle would lose the whole caption strip.
    setSubTitle(description.isEmpty() ? " " : description);
}

bool CWizardPage::Create() {
    if (!m_created) m_created = OnCreatePage();
    return m_created;
}

CWizardSheet::CWizardSheet(Kind kind, const QString& title, const QIcon& icon, QWidget* parent) : QWizard(parent) {
    setWindowTitle(title);
    setWizardStyle(ModernStyle);
    setTitleFormat(Qt::PlainText);
    setSubTitleFormat(Qt::PlainText);
    setPixmap(LogoPixmap, icon.pixmap(QSize(kIconSide, kIconSide), devicePixelRatio()));
    setOptions(IndependentPages | HaveNextButtonOnLastPage);
    if (kind == Kind::Repeating) {
        SetUpCreateButton();
    } else {
        setOption(HaveFinishButtonOnEarlyPages);
    }

    // QWizard asks nobody before it goes back.
    disconnect(button(BackButton), &QAbstractButton::clicked, this, nullptr);
    connect(button(BackButton), &QAbstractButton::clicked, this, &CWizardSheet::GoBack);
    connect(this, &QWizard::currentIdChanged, this, [this] {
        CWizardPage* const shown = GetActivePage();
        if (!shown || !shown->Create()) return;
        FocusFirstField(*shown);
        shown->OnSetActive();
    });
}

bool CWizardSheet::SetActivePage(int id) {
    while (currentId() != id) {
        const int before = currentId();
        if (hasVisitedPage(id)) {
            GoBack();
        } else if (nextId() != kNoPage) {
            next();
        }
        if (currentId() == before) return false;
    }
    return true;
}

int CWizardSheet::exec() {
    CWizardPage* const first = GetPage(startId());
    return first && !first->Create() ? Rejected : QWizard::exec();
}

void CWizardSheet::done(int result) {
    if (result == Rejected) {
        if (AllCreatedPages(&CWizardPage::OnQueryCancel)) QWizard::done(result);
        return;
    }
    // Past QWizard, which would ask the page the questions that belong to Next.
    CWizardPage* const active = GetActivePage();
    if (active && active->OnKillActive() && AllCreatedPages(&CWizardPage::OnWizardFinish)) {
        QDialog::done(result);  // NOLINT(bugprone-parent-virtual-call)
    }
}

bool CWizardSheet::validateCurrentPage() {
    CWizardPage* const active = GetActivePage();
    if (!active || !active->OnWizardNext()) return false;
    CWizardPage* const target = GetPage(nextId());
    return target && target->Create() && active->OnKillActive();
}

bool CWizardSheet::AllCreatedPages(bool (CWizardPage::*agrees)()) const {
    return std::ranges::all_of(pageIds(),
                               [&](int id) { return !GetPage(id)->IsCreated() || (GetPage(id)->*agrees)(); });
}

void CWizardSheet::SetUpCreateButton() {
    setOption(HaveCustomButton1);
    setOption(NoDefaultButton);
    setButtonText(CustomButton1, tr("Cr&eate"));
    setButtonText(CancelButton, tr("Cl&ose"));
    setButtonLayout({Stretch, BackButton, NextButton, CustomButton1, CancelButton});
    static_cast<QPushButton*>(button(CustomButton1))->setDefault(true);
    connect(button(CustomButton1), &QAbstractButton::clicked, this, [this] {
        if (OnCreateEntry() && isVisible()) restart();
    });
}

void CWizardSheet::GoBack() {
    CWizardPage* const active = GetActivePage();
    if (active && active->OnWizardBack() && active->OnKillActive()) back();
}

}  // namespace gk::ui
