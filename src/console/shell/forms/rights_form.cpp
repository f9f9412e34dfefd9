#include "console/shell/forms/rights_form.h"

#include <iterator>

#include <QGridLayout>
#include <QGroupBox>

#include "protocol/access_rights.h"

namespace gk::console {
namespace {

/// A bit for each box, in the order of `kBits`.
enum Box : unsigned {
    kRegisterUser = 1U << 0,
    kUpdateUser = 1U << 1,
    kDeleteUser = 1U << 2,
    kGetUser = 1U << 3,
    kRegisterGroup = 1U << 4,
    kUpdateGroup = 1U << 5,
    kDeleteGroup = 1U << 6,
    kGetGroup = 1U << 7,
    kRegisterNode = 1U << 8,
    kUpdateNode = 1U << 9,
    kDeleteNode = 1U << 10,
    kGetNode = 1U << 11,
    kAssignUsers = 1U << 12,
    kControlDoor = 1U << 13,
    kLoginLog = 1U << 14,
    kSystemLog = 1U << 15,
};

constexpr auto kUser = &GKDB_PRIVINFO::user_function;
constexpr auto kGroup = &GKDB_PRIVINFO::group_function;
constexpr auto kNode = &GKDB_PRIVINFO::node_function;
constexpr auto kLog = &GKDB_PRIVINFO::log_function;

/// What a box stands for, in the order of `Box`.
struct RightBit {
    std::uint32_t GKDB_PRIVINFO::*mask;
    Right right;
};

constexpr RightBit kBits[] = {
    {kUser, Right::Register},    {kUser, Right::Edit},        {kUser, Right::Delete},  {kUser, Right::View},
    {kGroup, Right::Register},   {kGroup, Right::Edit},       {kGroup, Right::Delete}, {kGroup, Right::View},
    {kNode, Right::Register},    {kNode, Right::Edit},        {kNode, Right::Delete},  {kNode, Right::View},
    {kNode, Right::AssignUsers}, {kNode, Right::ControlDoor}, {kLog, Right::LoginLog}, {kLog, Right::SystemLog},
};

}  // namespace

/// A box's caption and its rules, in the order of `kBits`.
struct RightBox {
    const char* text;
    unsigned needs = 0;   ///< Ticked with it.
    unsigned keptBy = 0;  ///< It cannot be cleared while one of these is ticked.
};

namespace {

constexpr unsigned kLinking = kGetUser | kGetNode | kAssignUsers;
constexpr unsigned kGrouping = kGetGroup | kGetUser | kUpdateUser;
constexpr unsigned kWritesUser = kRegisterUser | kUpdateUser;
constexpr unsigned kWritesGroup = kRegisterGroup | kUpdateGroup;
constexpr unsigned kWritesNode = kRegisterNode | kUpdateNode;

/// The power user's rights, which the server gives every operator of the user privilege.
constexpr RightBox kPowerUserBoxes[] = {
    {QT_TRANSLATE_NOOP("QObject", "Register  User"), kLinking},
    {QT_TRANSLATE_NOOP("QObject", "Update User "), kLinking, kWritesGroup},
    {QT_TRANSLATE_NOOP("QObject", "Delete User"), kGetUser},
    {QT_TRANSLATE_NOOP("QObject", "Get User Information"), 0,
     kWritesUser | kDeleteUser | kWritesGroup | kDeleteGroup | kAssignUsers},
    {QT_TRANSLATE_NOOP("QObject", "Register Group"), kGrouping},
    {QT_TRANSLATE_NOOP("QObject", "Update Group"), kGrouping},
    {QT_TRANSLATE_NOOP("QObject", "Delete Group"), kGetGroup | kGetUser},
    {QT_TRANSLATE_NOOP("QObject", "Get Group Information"), 0, kWritesGroup | kDeleteGroup},
    {QT_TRANSLATE_NOOP("QObject", "Register Terminal"), kLinking},
    {QT_TRANSLATE_NOOP("QObject", "Update Terminal"), kLinking},
    {QT_TRANSLATE_NOOP("QObject", "Delete Terminal"), kGetNode},
    {QT_TRANSLATE_NOOP("QObject", "Get Terminal Information"), 0,
     kWritesUser | kWritesNode | kDeleteNode | kAssignUsers | kControlDoor},
    {QT_TRANSLATE_NOOP("QObject", "Manager the User in the Terminal"), kGetUser | kGetNode, kWritesUser | kWritesNode},
    {QT_TRANSLATE_NOOP("QObject", "Control the Gate"), kGetNode},
    {QT_TRANSLATE_NOOP("QObject", "Get Login Log Information")},
    {QT_TRANSLATE_NOOP("QObject", "Get System Information")},
};

/// The rights of a privilege of the operator's own. Registering a user also needs the groups, to put him in one.
constexpr RightBox kPrivilegeBoxes[] = {
    {QT_TRANSLATE_NOOP("QObject", "Add User Information"), kLinking | kGetGroup},
    {QT_TRANSLATE_NOOP("QObject", "Update User Information"), kLinking, kWritesGroup},
    {QT_TRANSLATE_NOOP("QObject", "Delete User Information"), kGetUser},
    {QT_TRANSLATE_NOOP("QObject", "Get User Information"), 0,
     kWritesUser | kDeleteUser | kWritesGroup | kDeleteGroup | kAssignUsers},
    {QT_TRANSLATE_NOOP("QObject", "Add Group Information"), kGrouping},
    {QT_TRANSLATE_NOOP("QObject", "Update Group Information"), kGrouping},
    {QT_TRANSLATE_NOOP("QObject", "Delete Group Information"), kGetGroup | kGetUser},
    {QT_TRANSLATE_NOOP("QObject", "Get Group Information"), 0, kWritesGroup | kDeleteGroup | kRegisterUser},
    {QT_TRANSLATE_NOOP("QObject", "Add Terminal Information"), kLinking},
    {QT_TRANSLATE_NOOP("QObject", "Update Terminal Information"), kLinking},
    {QT_TRANSLATE_NOOP("QObject", "Delete Terminal Information"), kGetNode},
    {QT_TRANSLATE_NOOP("QObject", "Get Terminal Information"), 0,
     kWritesUser | kWritesNode | kDeleteNode | kAssignUsers | kControlDoor},
    {QT_TRANSLATE_NOOP("QObject", "Terminal User Management"), kGetUser | kGetNode, kWritesUser | kWritesNode},
    {QT_TRANSLATE_NOOP("QObject", "Door Management"), kGetNode},
    {QT_TRANSLATE_NOOP("QObject", "Get Authentication Log Information")},
    {QT_TRANSLATE_NOOP("QObject", "Get System Log Information")},
};

static_assert(std::size(kPowerUserBoxes) == std::size(kBits) && std::size(kPrivilegeBoxes) == std::size(kBits));

/// Where a privilege's sheet words a box differently.
struct SheetCaption {
    unsigned box;
    const char* text;
};

constexpr SheetCaption kSheetCaptions[] = {
    {kRegisterNode, QT_TRANSLATE_NOOP("QObject", "Add Node Information")},
    {kLoginLog, QT_TRANSLATE_NOOP("QObject", "Get authentication log list")},
    {kSystemLog, QT_TRANSLATE_NOOP("QObject", "Get system log list")},
};

QString CaptionOf(RightsRules rules, const RightBox* boxes, std::size_t place) {
    if (rules == RightsRules::PrivilegeSheet) {
        for (const SheetCaption& caption : kSheetCaptions) {
            if (caption.box == 1U << place) return QObject::tr(caption.text);
        }
    }
    return QObject::tr(boxes[place].text);
}

std::uint32_t BitOf(const RightBit& bit) {
    return static_cast<std::uint32_t>(bit.right);
}

}  // namespace

CRightsForm::CRightsForm(RightsRules rules, QWidget* parent)
    : QWidget(parent),
      m_rules(rules == RightsRules::PowerUser ? kPowerUserBoxes : kPrivilegeBoxes),
      m_boxes(std::size(kBits)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    const auto addGroup = [&](const QString& title, std::uint32_t GKDB_PRIVINFO::*mask) {
        auto* group = new QGroupBox(title);
        grid->addWidget(group, grid->count() / 2, grid->count() % 2);
        auto* column = new QVBoxLayout(group);
        for (std::size_t place = 0; place < m_boxes.size(); ++place) {
            if (kBits[place].mask != mask) continue;
            m_boxes[place] = new QCheckBox(CaptionOf(rules, m_rules, place));
            connect(m_boxes[place], &QCheckBox::clicked, this, [this, place] { OnPrivilegeClicked(place); });
            column->addWidget(m_boxes[place]);
        }
        column->addStretch();
    };
    addGroup(tr("User Information"), kUser);
    addGroup(tr("Group Information"), kGroup);
    addGroup(rules == RightsRules::PrivilegeSheet ? tr("Node Information") : tr("Terminal Information"), kNode);
    addGroup(tr("Log Information"), kLog);
}

void CRightsForm::Show(const GKDB_PRIVINFO& privilege) {
    for (std::size_t place = 0; place < m_boxes.size(); ++place) {
        m_boxes[place]->setChecked((privilege.*kBits[place].mask & BitOf(kBits[place])) != 0);
    }
}

void CRightsForm::StoreIn(GKDB_PRIVINFO& privilege) const {
    for (const auto mask : {kUser, kGroup, kNode, kLog}) {
        privilege.*mask = 0;
    }
    for (std::size_t place = 0; place < m_boxes.size(); ++place) {
        if (m_boxes[place]->isChecked()) privilege.*kBits[place].mask |= BitOf(kBits[place]);
    }
}

void CRightsForm::OnPrivilegeClicked(std::size_t clicked) {
    const bool ticked = m_boxes[clicked]->isChecked();
    for (std::size_t other = 0; other < m_boxes.size(); ++other) {
        const unsigned bit = 1U << other;
        if (ticked && (m_rules[clicked].needs & bit) != 0) m_boxes[other]->setChecked(true);
        if ((m_rules[clicked].keptBy & bit) != 0 && m_boxes[other]->isChecked()) m_boxes[clicked]->setChecked(true);
    }
    emit Clicked();
}

}  // namespace gk::console
