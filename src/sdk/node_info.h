#pragma once

#include <span>

#include "protocol/node_records.h"
#include "sdk/image_format.h"
#include "sdk/node_settings.h"

namespace gk::sdk {

/// The parts of what a terminal object holds. With another value nothing is sent, and that counts as success.
enum class NodeInfoType : std::int32_t {
    All = 1,      ///< The three others in turn, up to the first failure.
    Basic = 2,    ///< The record in the database.
    Sensor = 3,   ///< In the terminal, which must be connected.
    Options = 4,  ///< Likewise.
};

/// The members of a terminal object that do not depend on how many servers there are. `Server` is nothing for one
/// server; with several it is the type of the server id, which then leads the parameters.
template <class Engine, class NodeRecord, class... Server>
class CBasicNodeInfo : public CNodeSettings {
public:
    explicit CBasicNodeInfo(std::weak_ptr<Engine> engine) : m_engine(std::move(engine)) {}

    /// The privilege to whose scope the query is limited, when it has one.
    std::int32_t get_nPrivID() const { return m_query.privid; }
    void put_nPrivID(std::int32_t privilege) { m_query.privid = privilege; }

    std::int32_t get_NodeCount();

    /// Fetches up to `count` rows from position `index`, which counts from 0. A range-for and `Rows` give them.
    ResultCode GetNodeList(std::int32_t index, std::int32_t count);

    /// Both ask the terminal itself which users it stores; `UserRows` gives the list. `listType` must be 0.
    std::int32_t get_NodeUserCount(Server... server, NodeId node, TerminalUserSearch search, TextArgument keyword,
                                   std::int32_t listType = 0);
    ResultCode GetNodeUserList(Server... server, NodeId node, TerminalUserSearch search, TextArgument keyword,
                               std::int32_t listType = 0);
    const std::vector<CNodeUserList>& UserRows() const { return m_userPage; }

    /// These three serve whichever of the two lists was fetched last.
    std::int32_t get_Count() const;
    std::shared_ptr<CRow> get_Item(std::int32_t index);
    std::vector<std::shared_ptr<CObject>> get_NewEnum();

    // `NodeInfoType::Basic`
    NodeId get_NodeID() const { return m_node.nodeid; }
    void put_NodeID(NodeId node) { m_node.nodeid = node; }
    std::string get_NodeName() const { return m_node.nodename.String(); }
    void put_NodeName(TextArgument name) { name.StoreIn(m_node.nodename); }
    std::string get_Description() const { return m_node.description.String(); }
    void put_Description(TextArgument description) { description.StoreIn(m_node.description); }
    NodeStatus get_NodeStatus() const { return m_node.status; }
    void put_NodeStatus(NodeStatus status) { m_node.status = status; }
    std::uint32_t get_NodeStatusExt() const { return m_node.status_ext; }
    std::string get_IPAddress() const { return m_node.ipaddr.String(); }
    OleDate get_RegistDate() const { return m_node.regdate; }
    std::int32_t get_FirmwareVersion() const { return m_node.fw_version; }
    std::int32_t get_FwMinorVersion() const { return m_node.fw_minor_version; }

    /// A part that could not be read is left empty.
    ResultCode GetNodeInfo(Server... server, NodeId node, NodeInfoType type);
    ResultCode RegisterNodeInfo();
    ResultCode UpdateNodeInfo(Server... server, NodeId oldNode, NodeInfoType type);

    /// Without `force`, a terminal that has users stays.
    ResultCode DeleteNodeInfo(Server... server, NodeId node, bool force = false);

    /// Assigns a user and stores him in the terminal. A master may open the terminal's menu.
    ResultCode AddUserToNode(Server... server, NodeId node, TextArgument userId, bool master);

    /// Without `saved` the terminal does not store the user, and asks the server about him.
    ResultCode AddUserToNode2(Server... server, NodeId node, TextArgument userId, bool master, bool saved);
    ResultCode UpdateNodeUser(Server... server, NodeId node, TextArgument userId, bool master, bool saved);
    ResultCode SetMaster(Server... server, NodeId node, TextArgument userId, bool master);

    /// An empty id removes every user of the terminal.
    ResultCode RemoveUserFromNode(Server... server, NodeId node, TextArgument userId);

    /// Sends one user again, or takes him out of the terminal's synchronisation queue.
    ResultCode SynchronizeUserInfo(Server... server, NodeId node, TextArgument userId);
    ResultCode DeleteSyncInfo(Server... server, NodeId node, TextArgument userId);

    /// Empties the terminal and sends it all its users and the timezones again.
    ResultCode SynchronizeDatabase(Server... server, NodeId node);

    /// Both erase in the terminal only: the assignments stay in the database.
    ResultCode DeleteAllUserInfo(Server... server, NodeId node);
    ResultCode FormatNode(Server... server, NodeId node);

    /// Fills `CurrentTime`, which is day zero after a failure. Node 0 is the server.
    ResultCode GetNodeCurrentTime(Server... server, NodeId node);
    OleDate get_CurrentTime() const { return m_currentTime; }

    /// Day zero stands for the server's own time.
    ResultCode SetNodeCurrentTime(Server... server, NodeId node, OleDate time);

    /// Writes what the terminal's sensor sees to a file, and its size to `ImageWidth` and `ImageHeight`.
    ResultCode CaptureFPImage(Server... server, NodeId node, TextArgument path, ImageFormat format);
    std::int32_t get_ImageWidth() const { return m_imageSize.width; }
    std::int32_t get_ImageHeight() const { return m_imageSize.height; }

    /// A firmware update: upload the file once, update each terminal, then end it.
    ResultCode UploadFirmwareToServer(Server... server, TextArgument path);
    ResultCode UpdateFirmwareToNode(Server... server, NodeId node);
    ResultCode EndUpdateFirmware(Server... server);

    /// The file is a monochrome bitmap of 80 by 32 pixels and 446 bytes.
    ResultCode SetNodeLogo(Server... server, NodeId node, TextArgument path);
    ResultCode GetNodeLogo(Server... server, NodeId node, TextArgument path);

    ResultCode DisconnectNode(Server... server, NodeId node);
    ResultCode ControlGate(Server... server, NodeId node, GateCommand command);

    /// Reads a terminal's timezones into the top object's first or second set. Node 0 is the server.
    ResultCode GetTimezone(Server... server, NodeId node);
    ResultCode GetTimezone2(Server... server, NodeId node);

    /// Has the server send its own timezones to a terminal. For node 0 it stores the top object's set instead.
    ResultCode SetTimezone(Server... server, NodeId node);
    ResultCode SetTimezone2(Server... server, NodeId node);

protected:
    std::weak_ptr<Engine> m_engine;
    NodeRecord m_node;

private:
    /// Sends the rule's request to the terminal's server, and reads the counts when the reply has them.
    template <class... Arguments>
    ResultCode Command(const CCallRule& rule, Server... server, const Arguments&... arguments);
    template <class... Arguments>
    ResultCode CountedCommand(const CCallRule& rule, Server... server, const Arguments&... arguments);

    template <class Operation>
    ResultCode ForEachPart(const CCallRule& rule, NodeInfoType type, Operation operation);

    std::vector<CNodeUserList> m_userPage;
    bool m_userPageIsCurrent = false;
    OleDate m_currentTime;
    ImageSize m_imageSize;
};

extern template class GK_EXPORT CBasicNodeInfo<CSdkRequestEngine, GKDB_NODEINFO>;

/// The terminals: the records and settings of one, a query, two pages of rows, and everything a terminal can be told.
class GK_EXPORT CNodeInfo final : public CBasicNodeInfo<CSdkRequestEngine, GKDB_NODEINFO> {
public:
    using CBasicNodeInfo::CBasicNodeInfo;

    const TypeInfo& GetTypeInfo() const override;

    std::uint32_t get_HardwareID() const { return m_node.hardwareid; }

    // `NodeInfoType::Options` of the second generation.
    std::int32_t get_UseTimezone() const { return m_options.useTimezone; }
    void put_UseTimezone(std::int32_t use) { m_options.useTimezone = use; }
    std::int32_t get_UseServerAuthentication() const { return m_options.useServerAuthentication; }
    void put_UseServerAuthentication(std::int32_t use) { m_options.useServerAuthentication = use; }
    std::int32_t get_ShortIDLen() const { return m_options.shortIdLength; }
    void put_ShortIDLen(std::int32_t length) { m_options.shortIdLength = length; }

    /// `option` is 0 or 1.
    ResultCode ControlGate2(NodeId node, GateCommand command, std::int32_t option);

    /// The anti-passback zones on the two sides of the terminal's door; 0 for none.
    ResultCode UpdateAPBValue(NodeId node, std::int32_t zone, std::int32_t secondZone);

    /// `menu` is 0 or 1. Up to 10 items can be written and up to 20 read; a failure leaves the output alone.
    ResultCode GetCustomMenuCnt2(NodeId node, std::int32_t& menuSize, std::int32_t menu);
    ResultCode GetCustomMenu2(NodeId node, std::int32_t menuSize, std::vector<GKCustomMenuItem>& items,
                              std::int32_t menu);
    ResultCode SetCustomMenu2(NodeId node, std::int32_t menuSize, std::span<const GKCustomMenuItem> items,
                              std::int32_t menu);

    /// Opens the enrolment of that user at the terminal.
    ResultCode EntrymenuEnrolluser(NodeId node, TextArgument userId);
};

}  // namespace gk::sdk
