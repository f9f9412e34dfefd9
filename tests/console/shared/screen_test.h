#pragma once

#include <optional>

#include <gmock/gmock.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>

#include "console/shared/batch_job_dlg.h"
#include "testkit/gui/console/test_console.h"
#include "testkit/gui/event_loop.h"
#include "testkit/gui/operator.h"
#include "ui/confirm_dlg.h"

namespace gk::testkit {

/// A site with a manager, and a console that the test starts when it has filled the site.
class CScreenTest : public testing::Test {
protected:
    explicit CScreenTest(const SiteSetup& setup = {}, std::string_view managerId = CSite::kManagerId) : m_site(setup) {
        m_site.AddManager(managerId);
    }

    ui::CReportListCtrl& Open(const QString& view, const ConsoleSetup& setup = {},
                              std::string_view operatorId = CSite::kManagerId) {
        m_console.emplace(m_site, setup);
        m_console->LogIn(operatorId);
        return m_console->Open(view);
    }

    console::CMainFrame& Frame() { return m_console->Frame(); }
    CScriptedMessageBoxes& Messages() { return m_console->Messages(); }

    /// Plays the operator in the dialog that a command of the main window opens.
    template <class Dialog>
    void In(const QString& command, std::function<void(Dialog&)> script) {
        const auto shown = WhenShown<Dialog>(std::move(script));
        Trigger(Frame(), command);
    }

    /// Presses the button and expects this one complaint.
    void ExpectRefusal(const QWidget& dialog, const QString& button, const QString& complaint) {
        Click(dialog, button);
        EXPECT_THAT(Messages().Take(), testing::ElementsAre(complaint));
    }

    CSite m_site;
    std::optional<CTestConsole> m_console;
};

/// Waits for the end of the next batch job, reads its two counter lines and closes it.
[[nodiscard]] inline CDialogScript WillEndWith(const QString& successAndTotal, const QString& failAndQueued = "0 / 0") {
    const auto hasEnded = [](QDialog& dialog) {
        return dynamic_cast<console::CBatchJobDlg*>(&dialog) && Button(dialog, "OK").isEnabled();
    };
    return {hasEnded, [=](QDialog& dialog) {
                EXPECT_EQ(FieldText(dialog, "Success / Total count"), successAndTotal);
                EXPECT_EQ(FieldText(dialog, "Fail / Synchronize added"), failAndQueued);
                SaveScreenshot(dialog, "batch_job");
                Click(dialog, "OK");
            }};
}

/// Answers the next question of a batch job, which must contain the words.
[[nodiscard]] inline CDialogScript WillConfirm(const QString& words, const QString& button) {
    return WhenShown<ui::CConfirmDlg>([=](ui::CConfirmDlg& dialog) {
        EXPECT_THAT(dialog.text().toStdString(), testing::HasSubstr(words.toStdString()));
        Click(dialog, button);
    });
}

/// Picks an item of a combo as the operator does.
inline void Choose(const QWidget& parent, const QString& label, const QString& item) {
    auto& combo = Field<QComboBox>(parent, label);
    ASSERT_GE(combo.findText(item), 0) << item.toStdString();
    combo.setCurrentIndex(combo.findText(item));
    emit combo.activated(combo.currentIndex());
}

/// Picks a choice in a combo cell as the operator does.
inline void ChooseInCell(ui::CReportListCtrl& list, int row, int column, const QString& choice) {
    ClickCell(list, row, column);
    auto& combo = Find<QComboBox>(list);
    const int place = combo.findText(choice);
    ASSERT_GE(place, 0) << choice.toStdString();
    combo.setCurrentIndex(place);
    emit combo.activated(place);
    RunPending();
}

inline ui::CReportListCtrl& Candidates(const QWidget& wizard) {
    return Find<ui::CReportListCtrl>(wizard, "candidates");
}

inline ui::CReportListCtrl& Chosen(const QWidget& wizard) {
    return Find<ui::CReportListCtrl>(wizard, "chosen");
}

/// Moves a candidate to the chosen list.
inline void Add(const QWidget& wizard, const QVariant& id) {
    Candidates(wizard).setFocus();
    ASSERT_TRUE(Candidates(wizard).SelectId(id));
    Click(wizard, "Add");
}

inline void MarkAsMaster(const QWidget& wizard, const QVariant& id) {
    ASSERT_TRUE(Chosen(wizard).SelectId(id));
    Press(Chosen(wizard), Qt::Key_Space);
}

/// The entries of the list's context menu, opened by the mouse or by the menu key, which the list itself receives.
inline QStringList MenuTexts(QAbstractItemView& list, QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse) {
    QContextMenuEvent event(reason, {1, 1}, list.viewport()->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(reason == QContextMenuEvent::Mouse ? list.viewport() : &list, &event);
    auto* const menu = FindWindow<QMenu>();
    if (!menu) return {};
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator()) texts.append(action->text().remove('&'));
    }
    menu->close();
    return texts;
}

/// Chooses an entry of the list's context menu, whose text is given without its '&'.
inline void TriggerInMenu(QAbstractItemView& list, const QString& text) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, {1, 1}, list.viewport()->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(list.viewport(), &event);
    auto* const menu = FindWindow<QMenu>();
    ASSERT_TRUE(menu) << "No menu";
    const QList<QAction*> actions = menu->actions();
    const auto action = std::ranges::find_if(actions, [&](QAction* each) { return each->text().remove('&') == text; });
    ASSERT_NE(action, actions.end()) << text.toStdString();
    menu->close();
    (*action)->trigger();
}

}  // namespace gk::testkit
