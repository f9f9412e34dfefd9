#include <gtest/gtest.h>

#include <QFormLayout>
#include <QTreeWidget>

#include "testkit/gui/event_loop.h"
#include "testkit/gui/operator.h"
#include "ui/caption_panel.h"
#include "ui/icons.h"
#include "ui/tree_sheet.h"
#include "ui/wizard_sheet.h"

namespace gk::ui {
namespace {

using namespace testkit;

/// Notes what the pages are asked, and refuses the steps that the test names.
struct Journal {
    QStringList steps;
    QStringList refused;

    bool Note(const QString& step) {
        steps.append(step);
        return !refused.contains(step);
    }
    QString Take() { return std::exchange(steps, {}).join(", "); }
};

QLineEdit* AddField(QWidget& page, const QString& label) {
    auto* edit = new QLineEdit;
    (new QFormLayout(&page))->addRow(label, edit);
    return edit;
}

class CNotingPage final : public CPropPage {
public:
    CNotingPage(const QString& name, Journal& journal)
        : CPropPage(name, "What the page is for.\nAnd a second line."),
          m_journal(journal),
          m_edit(AddField(*this, name)) {
        // Typing back what was loaded withdraws the change.
        connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (text == "stored") {
                emit Unchanged();
            } else {
                emit Changed();
            }
        });
    }

private:
    bool Load() override {
        m_edit->setText("stored");
        return m_journal.Note("load " + Title());
    }
    bool Validate() override { return m_journal.Note("check " + Title()); }
    bool Save() override { return m_journal.Note("save " + Title()); }

    Journal& m_journal;
    QLineEdit* m_edit;
};

class TreeSheet : public testing::Test {
protected:
    TreeSheet() {
        m_sheet.AddPage(new CNotingPage("A", m_journal), {"Basic Information", QIcon::fromTheme("user-identity")});
        m_sheet.AddGroup({"Terminal List", OwnIcon("terminal-standard")});
        m_sheet.AddPage(new CNotingPage("B", m_journal), {"Registered", OwnIcon("terminal-card"), "terminal LIST"});
        m_sheet.AddPage(new CNotingPage("C", m_journal), {.caption = "Stray", .under = "Nowhere"});
    }

    void PressInTree(Qt::Key key) {
        Press(Find<QTreeWidget>(m_sheet), key);
        RunPending();
    }

    Journal m_journal;
    CTreeSheet m_sheet{"User Properties", ProductIcon(Product::Console)};
};

TEST_F(TreeSheet, LoadsPagesWhenShownAndPassesOverGroups) {
    ShowWindow(m_sheet);
    EXPECT_EQ(Find<QTreeWidget>(m_sheet).topLevelItemCount(), 3);
    PressInTree(Qt::Key_Down);
    EXPECT_EQ(m_sheet.CurrentPage()->Title(), "B");
    SaveScreenshot(m_sheet, "tree_sheet");
    PressInTree(Qt::Key_Up);
    EXPECT_EQ(m_sheet.CurrentPage()->Title(), "A");
    EXPECT_FALSE(Button(m_sheet, "Apply").isEnabled());

    Find<QTreeWidget>(m_sheet).setFocus();
    Press(*m_sheet.focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(Field(m_sheet, "A").hasFocus());

    Click(m_sheet, "OK");
    EXPECT_EQ(m_journal.Take(), "load A, load B, check A, check B, save A, save B");
    EXPECT_EQ(m_sheet.result(), QDialog::Accepted);
}

TEST_F(TreeSheet, RefusalKeepsItOpenAtThatPage) {
    ShowWindow(m_sheet);
    Fill(m_sheet, "A", "changed");
    PressInTree(Qt::Key_Down);
    m_journal = {.refused = {"check A"}};
    Click(m_sheet, "OK");
    EXPECT_EQ(m_journal.Take(), "check A");
    EXPECT_EQ(m_sheet.CurrentPage()->Title(), "A");

    m_journal.refused = {"save B"};
    Click(m_sheet, "OK");
    m_journal.refused.clear();
    Click(m_sheet, "Apply");
    EXPECT_TRUE(m_sheet.isVisible());
    EXPECT_FALSE(Button(m_sheet, "Apply").isEnabled());
}

TEST_F(TreeSheet, ApplyFollowsThePagesChangesUntilASaveFails) {
    ShowWindow(m_sheet);
    const QAbstractButton& apply = Button(m_sheet, "Apply");
    Fill(m_sheet, "A", "changed");
    PressInTree(Qt::Key_Down);
    Fill(m_sheet, "B", "changed");
    PressInTree(Qt::Key_Up);
    Fill(m_sheet, "A", "stored");
    EXPECT_TRUE(apply.isEnabled());
    PressInTree(Qt::Key_Down);
    Fill(m_sheet, "B", "stored");
    EXPECT_FALSE(apply.isEnabled());

    // What could not be saved is still to apply, withdrawn or not.
    Fill(m_sheet, "B", "again");
    m_journal = {.refused = {"save B"}};
    Click(m_sheet, "Apply");
    Fill(m_sheet, "B", "stored");
    EXPECT_TRUE(apply.isEnabled());
    m_journal.refused.clear();
    Click(m_sheet, "Apply");
    EXPECT_EQ(m_journal.Take(), "check A, check B, save A, save B, check A, check B, save A, save B");
    EXPECT_FALSE(apply.isEnabled());
}

TEST_F(TreeSheet, FailedLoadCancelsIt) {
    m_journal.refused = {"load A"};
    EXPECT_EQ(m_sheet.exec(), QDialog::Rejected);

    m_journal.refused = {"load B"};
    ShowWindow(m_sheet);
    PressInTree(Qt::Key_Down);
    EXPECT_TRUE(RunUntil([&] { return !m_sheet.isVisible(); }));
}

class CNotingStep final : public CWizardPage {
public:
    CNotingStep(const QString& name, Journal& journal) : CWizardPage(name, "What to enter here."), m_journal(journal) {
        AddField(*this, name + " text");
    }

private:
    bool OnCreatePage() override { return m_journal.Note("create " + title()); }
    void OnSetActive() override { m_journal.Note("show " + title()); }
    bool OnWizardNext() override { return m_journal.Note("next " + title()); }
    bool OnKillActive() override { return m_journal.Note("leave " + title()); }
    bool OnWizardFinish() override { return m_journal.Note("finish " + title()); }
    bool OnQueryCancel() override { return m_journal.Note("cancel " + title()); }

    Journal& m_journal;
};

class CNotingWizard final : public CWizardSheet {
public:
    explicit CNotingWizard(Kind kind) : CWizardSheet(kind, "Wizard", ProductIcon(Product::Console)) {
        for (const char* name : {"A", "B", "C"}) {
            AddPage(new CNotingStep(name, journal));
        }
        ShowWindow(*this);
    }

    Journal journal;

private:
    bool OnCreateEntry() override { return journal.Note("entry"); }
};

TEST(WizardSheet, AsksItsPagesOnTheWayToFinish) {
    CNotingWizard wizard(CWizardSheet::Kind::Once);
    EXPECT_FALSE(Button(wizard, "< Back").isEnabled());
    EXPECT_FALSE(Button(wizard, "Finish").isEnabled());
    Click(wizard, "Next >");
    EXPECT_EQ(wizard.journal.Take(), "create A, show A, next A, create B, leave A, show B");

    wizard.journal.refused = {"leave B", "cancel A"};
    for (const char* button : {"< Back", "Next >", "Cancel"}) {
        Click(wizard, button);
        EXPECT_EQ(wizard.currentId(), 1) << button;
    }

    wizard.journal = {.refused = {"finish B"}};
    Click(wizard, "Next >");
    EXPECT_FALSE(Button(wizard, "Next >").isEnabled());
    Click(wizard, "Finish");
    EXPECT_TRUE(wizard.isVisible());
    wizard.journal = {};
    Click(wizard, "Finish");
    EXPECT_EQ(wizard.journal.Take(), "leave C, finish A, finish B, finish C");
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
}

TEST(WizardSheet, CreateStartsOver) {
    CNotingWizard wizard(CWizardSheet::Kind::Repeating);
    Fill(wizard, "A text", "kept");
    EXPECT_TRUE(wizard.SetActivePage(2));
    EXPECT_TRUE(wizard.SetActivePage(1));
    SaveScreenshot(wizard, "wizard_sheet");
    wizard.journal = {.refused = {"entry"}};
    Click(wizard, "Create");
    EXPECT_EQ(wizard.currentId(), 1);

    wizard.journal = {};
    Press(Field(wizard, "B text"), Qt::Key_Return);
    EXPECT_EQ(wizard.journal.Take(), "entry, show A");
    EXPECT_EQ(FieldText(wizard, "A text"), "kept");
    EXPECT_FALSE(Button(wizard, "< Back").isEnabled());
}

TEST(CaptionPanel, LongTextsTakeMoreLinesRatherThanWidenTheSheet) {
    CCaptionPanel panel;
    panel.SetTitle(QString("A long title ").repeated(20));
    panel.SetDescription(QString("A long description ").repeated(20));
    EXPECT_LT(panel.minimumSizeHint().width(), 400);
}

}  // namespace
}  // namespace gk::ui
