#pragma once

#include <array>
#include <memory>

#include <QString>

#include "console/shell/context.h"
#include "sdk/node_info.h"
#include "ui/client/node_status.h"

namespace gk::console {

/// The settings of one terminal while its properties are open: its basic record, read at once, and its option and
/// sensor records, each read from the terminal the first time that a page needs it. Forms put into the records only
/// the fields that they show, so every other field goes back as the terminal gave it. A group is sent only when it was
/// read and has been modified.
class CNodeSettingsCopy {
public:
    enum class Group { Basic, Options, Sensor };

    /// The terminal is fixed: live events that move rows of the view cannot turn a save to another one.
    CNodeSettingsCopy(const Context& context, NodeId node);

    NodeId Node() const { return m_node; }
    sdk::CNodeInfo& Record() { return *m_record; }
    const sdk::CNodeInfo& Record() const { return *m_record; }

    /// Reads the basic record. A failure has been shown.
    bool LoadBasic();
    /// Each reads its group once per opening. A failure keeps its code for `LastError`, and a later call tries again.
    bool LoadOptions() { return Load(Group::Options); }
    bool LoadSensorSettings() { return Load(Group::Sensor); }
    ResultCode LastError() const { return m_lastError; }

    bool IsLoaded(Group group) const { return m_loaded[Index(group)]; }
    void MarkModified(Group group) { m_modified[Index(group)] = true; }
    bool IsModified(Group group) const { return m_modified[Index(group)]; }
    bool HasPendingChanges() const;

    /// Sends every modified group that was read, basic, options and sensor in this order, up to the first failure,
    /// which has been shown. A group that was sent is no longer modified, so a repeat sends the rest.
    bool SaveChanges();

    ui::NodeState State() const;
    std::uint32_t HardwareId() const { return m_record->get_HardwareID(); }
    /// The firmware as "major.minor - build"; model 9 gives four digits to the build.
    QString FirmwareText() const;

private:
    static constexpr std::size_t Index(Group group) { return static_cast<std::size_t>(group); }
    bool Load(Group group);
    bool Send(Group group, const QString& failure);

    const Context& m_context;
    const NodeId m_node;
    std::shared_ptr<sdk::CNodeInfo> m_record;
    ResultCode m_lastError = kOk;
    std::array<bool, 3> m_loaded{};
    std::array<bool, 3> m_modified{};
};

}  // namespace gk::console
