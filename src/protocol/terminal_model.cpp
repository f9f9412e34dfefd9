#include "protocol/terminal_model.h"

#include <algorithm>
#include <array>
#include <limits>

namespace gk::inline protocol {
namespace {

struct Model {
    std::uint32_t family;
    int usersWithOneFinger;
    int usersWithTwoFingers;
    bool takesFingerprints = true;
    bool takesEightLanguages = false;
};

constexpr auto kModels = std::to_array<Model>({
    {.family = 2, .usersWithOneFinger = 780, .usersWithTwoFingers = 400},
    {.family = 4, .usersWithOneFinger = 2'000, .usersWithTwoFingers = 1'000, .takesEightLanguages = true},
    {.family = CTerminalModel::kCardModel,
     .usersWithOneFinger = 10'000,
     .usersWithTwoFingers = 10'000,
     .takesFingerprints = false},
    {.family = 7, .usersWithOneFinger = 8'000, .usersWithTwoFingers = 4'000},
    {.family = 8, .usersWithOneFinger = 2'500, .usersWithTwoFingers = 1'250, .takesEightLanguages = true},
    {.family = CTerminalModel::kLfdModel, .usersWithOneFinger = 1'000, .usersWithTwoFingers = 500},
});
constexpr Model kOtherModel = {.family = 0, .usersWithOneFinger = 4'000, .usersWithTwoFingers = 2'000};

struct FirmwareRange {
    std::uint32_t hardwareType;
    std::int32_t first = 0;
    std::int32_t last = std::numeric_limits<std::int32_t>::max();
};

constexpr auto kMinuteTableFirmware = std::to_array<FirmwareRange>({
    {.hardwareType = CTerminalModel::kAttendanceModel, .first = 1180, .last = 1999},
    {.hardwareType = CTerminalModel::kAttendanceModel, .first = 2520},
    {.hardwareType = 4, .first = 2545, .last = 2599},
    {.hardwareType = 4, .first = 2620},
    {.hardwareType = CTerminalModel::kCardModel, .first = 2533},
    {.hardwareType = 7},
    {.hardwareType = 8},
    {.hardwareType = CTerminalModel::kLfdModel},
});

const Model& FindModel(std::uint32_t family) {
    const auto found = std::ranges::find(kModels, family, &Model::family);
    return found == kModels.end() ? kOtherModel : *found;
}

}  // namespace

int CTerminalModel::Capacity(int fingerCount) const {
    const Model& model = FindModel(Family());
    if (fingerCount == 1 || !model.takesFingerprints) return model.usersWithOneFinger;
    return fingerCount == 2 ? model.usersWithTwoFingers : 0;  // A terminal has no room for a third finger.
}

bool CTerminalModel::TakesFingerprints() const {
    return FindModel(Family()).takesFingerprints;
}

bool CTerminalModel::TakesEightLanguages() const {
    if (Is(kCardModel)) return !HasExtendedFirmware();
    return FindModel(Family()).takesEightLanguages;
}

bool CTerminalModel::CheckTzMinuteSupport(std::int32_t firmware) const {
    return std::ranges::any_of(kMinuteTableFirmware, [&](const FirmwareRange& range) {
        return range.hardwareType == m_type && firmware >= range.first && firmware <= range.last;
    });
}

}  // namespace gk::inline protocol
