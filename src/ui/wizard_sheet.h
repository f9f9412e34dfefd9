#pragma once

#include <QWizard>

namespace gk::ui {

/// A page of a `CWizardSheet`. It keeps its input when the operator goes back. A page that answers false has told the
/// operator why. To lead somewhere else than to the next page, override `nextId`.
class CWizardPage : public QWizardPage {
    Q_OBJECT

public:
    CWizardPage(const QString& title, const QString& description);

    /// Whether it has been on show. The others are asked about neither finishing nor cancelling.
    bool IsCreated() const { return m_created; }

protected:
    /// Before the page is first shown. False keeps the wizard where it is, or from opening.
    virtual bool OnCreatePage() { return true; }

    /// Each time the page comes on show.
    virtual void OnSetActive() {}

    /// Whether the page may be left: forwards, backwards, and then in either direction or by Finish.
    virtual bool OnWizardNext() { return true; }
    virtual bool OnWizardBack() { return true; }
    virtual bool OnKillActive() { return true; }

    virtual bool OnWizardFinish() { return true; }
    virtual bool OnQueryCancel() { return true; }

private:
    friend class CWizardSheet;

    bool Create();

    bool m_created = false;
};

/// The base of the wizards. Add the pages, then `exec` it.
class CWizardSheet : public QWizard {
    Q_OBJECT

public:
    enum class Kind {
        Once,       ///< Back, Next, Finish on the last page, Cancel.
        Repeating,  ///< Back, Next, Create on every page, Close.
    };

    CWizardSheet(Kind kind, const QString& title, const QIcon& icon, QWidget* parent = nullptr);

    /// The wizard owns the page. Its id is its place, from 0.
    void AddPage(CWizardPage* page) { addPage(page); }

    CWizardPage* GetActivePage() const { return GetPage(currentId()); }

    /// Walks to the page as Back and Next would. False when a page on the way refuses.
    bool SetActivePage(int id);

    int exec() override;
    void done(int result) override;
    bool validateCurrentPage() override;

protected:
    /// Create was pressed. True returns the wizard to its first page, for the next entry.
    virtual bool OnCreateEntry() { return true; }

private:
    CWizardPage* GetPage(int id) const { return static_cast<CWizardPage*>(page(id)); }
    bool AllCreatedPages(bool (CWizardPage::*agrees)()) const;
    void SetUpCreateButton();
    void GoBack();
};

}  // namespace gk::ui
