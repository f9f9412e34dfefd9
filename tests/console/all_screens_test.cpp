// Which commands of the console still lack the screen that does their work, on the real main window.

#include "console/all_screens.h"

#include <ostream>
#include <set>

#include <gmock/gmock.h>

#include "console/shell/frame/command_set.h"
#include "console/shell/frame/command_table.h"
#include "console/shell/frame/view_table.h"
#include "console/shell/frame/views.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;

/// A command that no screen serves: of the main window, or of one view when it is an operation of the view on show.
struct Missing {
    Command command = Command::Separator;
    std::optional<ViewId> view;

    bool operator==(const Missing&) const = default;
};

[[maybe_unused]] void PrintTo(const Missing& missing, std::ostream* out) {
    const auto spec = std::ranges::find(CommandTable(), missing.command, &CommandSpec::command);
    if (missing.view) *out << SpecOf(*missing.view).name.toStdString() << ": ";
    *out << QObject::tr(spec->text).remove('&').toStdString();
}

/// Whether the shell's own handler of the command finds the screen that it hands the work to.
bool HandlerHasScreen(Command command, const Screens& screens) {
    switch (command) {
        case Command::SyncList: return screens.dialogs.contains(command);
        case Command::SyncAllData:
        case Command::NodeSyncAll: return static_cast<bool>(screens.synchronizeNode);
        case Command::Settings: return static_cast<bool>(screens.settings);
        case Command::ExportUserNodes: return static_cast<bool>(screens.exportUserNodes);
        default: return true;
    }
}

/// The operation of a view that serves a command, if the command is one of those.
std::optional<bool> HasOperation(Command command, const ViewOperations& operations) {
    switch (command) {
        case Command::Search: return static_cast<bool>(operations.search);
        case Command::Enroll: return static_cast<bool>(operations.enroll);
        case Command::Delete: return static_cast<bool>(operations.remove);
        case Command::Properties: return static_cast<bool>(operations.properties);
        case Command::ExportExcel:
        case Command::ExportOem: return static_cast<bool>(operations.exportList);
        default: return std::nullopt;
    }
}

std::vector<Missing> MissingInViews(const CViews& views) {
    std::vector<Missing> missing;
    for (const ViewSpec& spec : ViewTable()) {
        if (spec.id == ViewId::Start) continue;
        CView* const view = views.Find(spec.id);
        if (!view) continue;  // Its switch command stands for it.

        // What its tool bar and menu offer, and the properties of a row, which every list has. One operation exports
        // in both forms.
        std::set<Command> offered{Command::Properties};
        for (const std::vector<Command>* commands : {&spec.tools, &spec.menu}) {
            for (const Command command : *commands) {
                offered.insert(command == Command::ExportOem ? Command::ExportExcel : command);
            }
        }

        const ViewOperations operations = view->Operations();
        for (const Command command : offered) {
            if (HasOperation(command, operations) == false) missing.push_back({command, spec.id});
        }
    }
    return missing;
}

class ScreenRegistry : public CScreenTest {};

TEST_F(ScreenRegistry, OnlyTheseCommandsLackAScreenAndTheyAreDisabled) {
    Open("User Management");
    const Screens screens = console::AllScreens();
    const CViews& views = m_console->Context().views;

    std::vector<Missing> missing;
    for (const CommandSpec& spec : CommandTable()) {
        const bool hasScreen = spec.view      ? views.Find(*spec.view) != nullptr
                               : spec.handler ? HandlerHasScreen(spec.command, screens)
                                              : screens.dialogs.contains(spec.command);
        if (hasScreen) continue;
        missing.push_back({spec.command});
        EXPECT_FALSE(m_console->Context().commands.Action(spec.command).isEnabled())
            << testing::PrintToString(missing.back());
    }
    std::ranges::copy(MissingInViews(views), std::back_inserter(missing));

    EXPECT_THAT(missing, testing::IsEmpty());
}

}  // namespace
}  // namespace gk::console
