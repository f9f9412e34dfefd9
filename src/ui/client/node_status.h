#pragma once

#include <cstdint>

#include <QIcon>
#include <QString>

#include "protocol/terminal_records.h"
#include "ui/icons.h"
#include "ui/product.h"

namespace gk::ui {

/// How a terminal stands, as the server reports it.
struct NodeState {
    NodeStatus status = NodeStatus::None;
    std::uint32_t flags = 0;  ///< Of protocol/node_flags.h.
};

/// The statuses, sorted into what they mean to an operator.
enum class NodeCondition { Normal, TimeRestricted, OutOfStep, WrongFirmware, NotConnected, NotRegistered, Faulty };

NodeCondition ConditionOf(NodeState state);

/// Whether the server can talk to it.
bool IsOnLine(NodeState state);

/// Each of the two programs has its own spellings.
QString GetNodeStatusText(NodeState state, Product product);

Mark MarkOf(NodeCondition condition);

/// The picture of the model, marked with the condition.
QIcon TerminalIcon(std::uint32_t hardwareType, NodeCondition condition);

}  // namespace gk::ui
