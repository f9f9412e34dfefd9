#pragma once

#include <set>
#include <vector>

#include <QDialog>
#include <QIcon>

class QDialogButtonBox;
class QLabel;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace gk::ui {

class CCaptionPanel;

/// A page of a `CTreeSheet`. A page that was never shown is never loaded, checked or saved. A page that answers false
/// has told the operator why.
class CPropPage : public QWidget {
    Q_OBJECT

public:
    /// The two texts go into the sheet's caption panel while the page is on show.
    CPropPage(QString title, QString description);

    const QString& Title() const { return m_title; }
    const QString& Description() const { return m_description; }
    bool IsLoaded() const { return m_loaded; }

signals:
    /// The operator has changed something, so there is something to apply. Ignored while the page loads.
    void Changed();

    /// He has undone what he changed on this page, so it has nothing to apply.
    void Unchanged();

protected:
    /// Fetches the page's data, before it is first shown. False cancels the sheet.
    virtual bool Load() { return true; }

    /// Each time the page comes on show.
    virtual void OnSetActive() {}

    /// Whether the input can be saved.
    virtual bool Validate() { return true; }
    virtual bool Save() { return true; }

private:
    friend class CTreeSheet;

    QString m_title;
    QString m_description;
    bool m_loaded = false;
};

/// A dialog of pages, chosen from a tree, with OK, Cancel and Apply. Add the pages, then `exec` it.
class CTreeSheet : public QDialog {
    Q_OBJECT

public:
    struct Entry {
        QString caption;
        QIcon icon;
        QString under;  ///< The caption of the parent entry, in any case. Empty or unknown means the top level.
    };

    CTreeSheet(const QString& title, const QIcon& icon, QWidget* parent = nullptr);

    /// The sheet owns the page.
    void AddPage(CPropPage* page, const Entry& entry);

    /// An entry without a page, which hands the selection on to the first page under it.
    void AddGroup(const Entry& entry);

    void SelectPage(CPropPage* page);
    CPropPage* CurrentPage() const;

    /// Loads the first page before anything is shown; the sheet does not open when that fails.
    int exec() override;
    void accept() override;

protected:
    enum class SaveReason { Ok, Apply };

    /// Checks the loaded pages and then saves them, both in order and up to the first that refuses. OK and Apply both
    /// come here. False keeps the sheet open with Apply enabled. A sheet with rules across its pages overrides it.
    virtual bool SaveAllPages(SaveReason reason);

    /// For such a sheet. Both pass a page that is not loaded; `ValidatePage` brings one that refuses on show.
    bool ValidatePage(CPropPage* page);
    static bool SavePage(CPropPage* page) { return !page->IsLoaded() || page->Save(); }

    void showEvent(QShowEvent* event) override;

private:
    QTreeWidgetItem* AddItem(const Entry& entry, int pageIndex);
    void OnItemChosen(QTreeWidgetItem* item);
    static bool LoadPage(CPropPage& page);
    bool Save(SaveReason reason);
    void UpdateApply();

    CCaptionPanel* m_captionPanel;
    QTreeWidget* m_tree;
    QLabel* m_pageCaption;
    QStackedWidget* m_stack;
    QDialogButtonBox* m_buttons;
    std::vector<CPropPage*> m_pages;
    std::vector<QTreeWidgetItem*> m_pageItems;

    /// Apply is enabled while a page holds a change, and after a save that failed.
    std::set<const CPropPage*> m_changedPages;
    bool m_saveFailed = false;
};

}  // namespace gk::ui
