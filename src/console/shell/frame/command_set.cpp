#include "console/shell/frame/command_set.h"

#include "console/shell/frame/command_table.h"
#include "console/shell/frame/search_panel.h"
#include "console/shell/frame/view_table.h"
#include "console/shell/frame/views.h"
#include "console/shell/session/rights.h"
#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

bool IsEnabled(const CommandSpec& spec, const CommandState& state) {
    if (spec.view) return *spec.view != state.view && state.context.views.IsAvailable(*spec.view);
    return (spec.handler || state.screens.dialogs.contains(spec.command)) && spec.enabled(state);
}

/// An entry that stands for the action under another text.
void AddRenamed(QMenu& menu, QAction& action, const QString& text) {
    QAction* const entry = menu.addAction(action.icon(), text, &action, &QAction::trigger);
    const auto follow = [entry, &action] {
        entry->setEnabled(action.isEnabled());
        entry->setVisible(action.isVisible());
    };
    QObject::connect(&action, &QAction::changed, entry, follow);
    follow();
}

}  // namespace

CCommandSet::CCommandSet(const Context& context, const Screens& screens) : m_context(context), m_screens(screens) {
    for (const CommandSpec& spec : CommandTable()) {
        const QIcon icon = spec.view ? SpecOf(*spec.view).icon : QIcon::fromTheme(spec.icon);
        auto* action = new QAction(icon, QObject::tr(spec.text), this);
        action->setShortcut(QKeySequence(spec.key));
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, &spec] { Run(spec); });
        m_actions[spec.command] = action;
    }
}

void CCommandSet::Attach(QWidget& window, const CSearchPanel& searchPanel) {
    m_window = &window;
    m_searchPanel = &searchPanel;
    // Only for as long as the window lives: its views are gone before the session ends.
    const auto update = [this] { Update(); };
    connect(&m_context.session, &CServerSession::LoginChanged, &window, update);
    connect(&m_context.views, &CViews::CurrentChanged, &window, update);
    connect(&m_context.views, &CViews::ListChanged, &window, update);
    connect(&m_context.views, &CViews::BusyChanged, &window, update);
    Update();
}

void CCommandSet::FillMenu(QMenu& menu, const std::vector<MenuItem>& items) const {
    for (const MenuItem& item : items) {
        if (item.command == Command::Separator) {
            menu.addSeparator();
        } else if (item.text.isEmpty()) {
            menu.addAction(&Action(item.command));
        } else {
            AddRenamed(menu, Action(item.command), item.text);
        }
    }
}

void CCommandSet::Popup(const QPoint& point, const QString& title, const std::vector<MenuItem>& items) const {
    auto* menu = new QMenu(title, m_window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!title.isEmpty()) menu->addSection(title);
    FillMenu(*menu, items);
    menu->popup(point);
}

void CCommandSet::PopupViewMenu(const QPoint& point, ViewId view) const {
    const ViewSpec& spec = SpecOf(view);
    std::vector<MenuItem> items(spec.menu.begin(), spec.menu.end());
    // Of the editions' own exports, only the daybook is offered here.
    if (!m_context.edition.ExportsDaybook()) {
        std::erase_if(items, [](const MenuItem& item) { return item.command == Command::ExportOem; });
    }
    Popup(point, spec.menuTitle, items);
}

void CCommandSet::Update() {
    const CommandState state = CommandState::Take(m_context, m_screens);
    for (const CommandSpec& spec : CommandTable()) {
        Action(spec.command).setVisible(!spec.shown || spec.shown(state));
        Action(spec.command).setEnabled(IsEnabled(spec, state));
    }
    Rename(state.view);
}

void CCommandSet::Rename(ViewId view) {
    const ViewSpec& spec = SpecOf(view);
    Action(Command::Enroll).setText(spec.enrollText.isEmpty() ? QObject::tr("E&nroll...") : spec.enrollText);

    const bool csv = view == ViewId::LoginLog && m_context.edition.ExportsLogAsCsv();
    Action(Command::ExportExcel).setIconText(csv ? tr("Export CSV") : QString());
    if (m_context.edition.ExportsAttendanceData()) Action(Command::ExportOem).setText(tr("Export &Data"));
}

void CCommandSet::Run(const CommandSpec& spec) {
    if (spec.view) return m_context.views.SwitchView(*spec.view);

    const CView* const view = m_context.views.Current();
    const Invocation call{.context = m_context,
                          .screens = m_screens,
                          .window = *m_window,
                          .ids = view ? view->SelectedIds() : QVariantList(),
                          .marked = view ? view->MarkedId() : QVariant(),
                          .shownSearch = m_searchPanel->Shown()};
    if (spec.right && !CheckPrivilege(m_context, Area::Terminal, *spec.right)) return;
    if (spec.handler) {
        spec.handler(call);
    } else {
        m_screens.dialogs.at(spec.command)(call);
    }
    // It may have changed the local settings.
    Update();
}

}  // namespace gk::console
