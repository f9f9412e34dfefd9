#include "console/shell/forms/rights_form.h"

#include <iterator>

#include <QGridLayout>
#include <QGroupBox>

#include "protocol/access_rights.h"

namespace gk::console {
namespace {

/// A bit for each box, in the order of `kBoxes`.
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
};

struct RightBox {
    std::uint32_t GKDB_PRIVINFO::*mask;
    Right right;
    const char* text;
    unsigned needs = 0;
    unsigned keptBy = 0;
};

constexpr auto kUser = &GKDB_PRIVINFO::user_function;
constexpr auto kGroup = &GKDB_PRIVINFO::group_function;
constexpr auto kNode = &GKDB_PRIVINFO::node_function;
constexpr auto kLog = &GKDB_PRIVINFO::log_function;

constexpr unsigned kLinking = kGetUser | kGetNode | kAssignUsers;
constexpr unsigned kGrouping = kGetGroup | kGetUser | kUpdateUser;
constexpr unsigned kWritesUser = kRegisterUser | kUpdateUser;
constexpr unsigned kWritesGroup = kRegisterGroup | kUpdateGroup;
constexpr unsigned kWritesNode = kRegisterNode | kUpdateNode;

constexpr RightBox kBoxes[] = {
    {kUser, Right::Register, QT_TRANSLATE_NOOP("QObject", "Register  User"), kLinking},
    {kUser, Right::Edit, QT_TRANSLATE_NOOP("QObject", "Update User "), kLinking, kWritesGroup},
    {kUser, Right::Delete, QT_TRANSLATE_NOOP("QObject", "Delete User"), kGetUser},
    {kUser, Right::View, QT_TRANSLATE_NOOP("QObject", "Get User Information"), 0,
     kWritesUser | kDeleteUser | kWritesGroup | kDeleteGroup | kAssignUsers},
    {kGroup, Right::Register, QT_TRANSLATE_NOOP("QObject", "Register Group"), kGrouping},
    {kGroup, Right::Edit, QT_TRANSLATE_NOOP("QObject", "Update Group"), kGrouping},
    {kGroup, Right::Delete, QT_TRANSLATE_NOOP("QObject", "Delete Group"), kGetGroup | kGetUser},
    {kGroup, Right::View, QT_TRANSLATE_NOOP("QObject", "Get Group Information"), 0, kWritesGroup | kDeleteGroup},
    {kNode, Right::Register, QT_TRANSLATE_NOOP("QObject", "Register Terminal"), kLinking},
    {kNode, Right::Edit, QT_TRANSLATE_NOOP("QObject", "Update Terminal"), kLinking},
    {kNode, Right::Delete, QT_TRANSLATE_NOOP("QObject", "Delete Terminal"), kGetNode},
    {kNode, Right::View, QT_TRANSLATE_NOOP("QObject", "Get Terminal Information"), 0,
     kWritesUser | kWritesNode | kDeleteNode | kAssignUsers | kControlDoor},
    {kNode, Right::AssignUsers, QT_TRANSLATE_NOOP("QObject", "Manager the User in the Terminal"), kGetUser | kGetNode,
     kWritesUser | kWritesNode},
    {kNode, Right::ControlDoor, QT_TRANSLATE_NOOP("QObject", "Control the Gate"), kGetNode},
    {kLog, Right::LoginLog, QT_TRANSLATE_NOOP("QObject", "Get Login Log Information")},
    {kLog, Right::SystemLog, QT_TRANSLATE_NOOP("QObject", "Get System Information")},
};

std::uint32_t BitOf(const RightBox& box) {
    return static_cast<std::uint32_t>(box.right);
}

}  // namespace

CRightsForm::CRightsForm(QWidget* parent) : QWidget(parent), m_boxes(std::size(kBoxes)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    const auto addGroup = [&](const QString& title, std::uint32_t GKDB_PRIVINFO::*mask) {
        auto* group = new QGroupBox(title);
        grid->addWidget(group, grid->count() / 2, grid->count() % 2);
        auto* column = new QVBoxLayout(group);
        for (std::size_t place = 0; place < m_boxes.size(); ++place) {
            if (kBoxes[place].mask != mask) continue;
            m_boxes[place] = new QCheckBox(QObject::tr(kBoxes[place].text));
            connect(m_boxes[place], &QCheckBox::clicked, this, [this, place] { OnPrivilegeClicked(place); });
            column->addWidget(m_boxes[place]);
        }
        column->addStretch();
    };
    addGroup(tr("User Information"), kUser);
    addGroup(tr("Group Information"), kGroup);
    addGroup(tr("Terminal Information"), kNode);
    addGroup(tr("Log Information"), kLog);
}

void CRightsForm::Show(const GKDB_PRIVINFO& privilege) {
    for (std::size_t place = 0; place < m_boxes.size(); ++place) {
        m_boxes[place]->setChecked((privilege.*kBoxes[place].mask & BitOf(kBoxes[place])) != 0);
    }
}

void CRightsForm::StoreIn(GKDB_PRIVINFO& privilege) const {
    for (const auto mask : {kUser, kGroup, kNode, kLog}) {
        privilege.*mask = 0;
    }
    for (std::size_t place = 0; place < m_boxes.size(); ++place) {
        if (m_boxes[place]->isChecked()) privilege.*kBoxes[place].mask |= BitOf(kBoxes[place]);
    }
}

void CRightsForm::OnPrivilegeClicked(std::size_t clicked) {
    const bool ticked = m_boxes[clicked]->isChecked();
    for (std::size_t other = 0; other < m_boxes.size(); ++other) {
        const unsigned bit = 1U << other;
        if (ticked && (kBoxes[clicked].needs & bit) != 0) m_boxes[other]->setChecked(true);
        if ((kBoxes[clicked].keptBy & bit) != 0 && m_boxes[other]->isChecked()) m_boxes[clicked]->setChecked(true);
    }
}

}  // namespace gk::console
