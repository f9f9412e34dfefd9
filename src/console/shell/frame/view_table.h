#pragma once

#include <optional>
#include <vector>

#include <QIcon>

#include "console/shell/frame/command.h"
#include "console/shell/frame/view_id.h"
#include "protocol/access_rights.h"

namespace gk::console {

/// How the main window presents a view.
struct ViewSpec {
    ViewId id = ViewId::Start;
    QString name;
    QIcon icon;

    /// Whose rights govern enrolling and deleting, if any do.
    std::optional<Area> area;

    QString enrollText;  ///< Of the Enroll command.
    std::vector<Command> tools;
    QString menuTitle;
    std::vector<Command> menu;

    // For the search panel
    QString countCaption;
    QString description;
};

/// In the order of `ViewId`. The texts are translated on the first call.
const std::vector<ViewSpec>& ViewTable();

inline const ViewSpec& SpecOf(ViewId view) {
    return ViewTable().at(static_cast<std::size_t>(view));
}

}  // namespace gk::console
