#pragma once

#include <map>
#include <vector>

#include <QAction>
#include <QMenu>

#include "console/shell/frame/command.h"
#include "console/shell/frame/view_id.h"

namespace gk::console {

class CSearchPanel;
struct CommandSpec;

/// An entry of a menu: a command, with its usual text unless the menu has another for it.
struct MenuItem {
    MenuItem(Command offered, QString ownText = {}) : command(offered), text(std::move(ownText)) {}

    Command command;
    QString text;
};

/// The actions of the command table. Each is enabled, named and shown as the session and the view on show require.
class CCommandSet final : public QObject {
    Q_OBJECT

public:
    /// Does not touch the context before `Attach`.
    CCommandSet(const Context& context, const Screens& screens);

    /// Gives the actions their window, whose keys they then listen to.
    void Attach(QWidget& window, const CSearchPanel& searchPanel);

    QAction& Action(Command command) const { return *m_actions.at(command); }

    /// Does nothing while the command is disabled.
    void Trigger(Command command) const { Action(command).trigger(); }

    /// Leaves out what the edition does not have.
    void FillMenu(QMenu& menu, const std::vector<MenuItem>& items) const;

    /// Opens a context menu at a point of the screen and returns at once. The title may be empty.
    void Popup(const QPoint& point, const QString& title, const std::vector<MenuItem>& items) const;

    /// The context menu of a view as a whole: for its node in the tree, and for its list while nothing is selected.
    void PopupViewMenu(const QPoint& point, ViewId view) const;

private:
    void Update();
    void Rename(ViewId view);
    void Run(const CommandSpec& spec);

    const Context& m_context;
    const Screens& m_screens;
    QWidget* m_window = nullptr;
    const CSearchPanel* m_searchPanel = nullptr;
    std::map<Command, QAction*> m_actions;
};

}  // namespace gk::console
