#pragma once

#include <functional>

#include "platform/settings.h"
#include "ui/message_boxes.h"
#include "ui/product.h"

namespace gk::ui {

/// Gives the program's exit status.
using ClientProgram = std::function<int(const CHome& home, const CSettings& settings, CMessageBoxes& messages)>;

/// The `main` of the console and the monitor. Sets the application up for the home of the environment and runs the
/// program, whose event loops end on SIGTERM and SIGINT. Tells the operator of an exception that leaves it.
int ClientMain(int argc, char** argv, Product product, const ClientProgram& program);

}  // namespace gk::ui
