#include "server/console_port/requests/fingerprint_requests.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <fmt/core.h>

#include "fingerprint/engine.h"
#include "server/console_port/operator_secrets.h"
#include "server/console_port/route.h"
#include "server/core/options.h"
#include "server/users/user_cache.h"
#include "server/users/user_changes.h"

namespace gk::server::console_port {
namespace {

using fingerprint::CandidateAction;

ResultCode GetFingerprint(Request& request) {
    const std::string userId = request.ReadString();
    GKDB_USERFPINFO stored;
    GKDB_USERINFO user;
    ResultCode result = db::GKDB_GetUserFPInfo(request.Db(), userId.c_str(), &stored, nullptr);
    if (result == kOk) result = ReadStoredUser(request, userId, user);
    if (result != kOk) return result;

    const std::string_view text = IsShielded(request, user) ? std::string_view() : stored.fir.View();
    request.payload.Add(msg::NetDataType::Long, text.size()).Add(TextAsBytes(text));
    return kOk;
}

ResultCode UpdateFingerprint(Request& request) {
    const std::string userId = request.ReadString();
    std::string_view text;
    if (const ResultCode result = ReadFingerprint(request, text); result != kOk) return result;
    if (!request.arguments.Ok()) return kBadRequest;

    const ResultCode allowed = CheckNotShielded(request, userId);
    // The console sends back the empty text that it was shown, and the stored fingerprints stay.
    if (allowed == GKSERVER_ERROR_USERNOTADMIN && text.empty()) return request.Answer({});
    if (allowed != kOk) return allowed;
    const ResultCode result =
        request.Answer(request.services.userChanges.PropagateFingerprintUpdate(request.Changes(), userId, text));
    if (result == kOk && request.console.IsOperator(userId)) request.console.KeepLogInThroughOwnChange();
    return result;
}

/// The first block of a stored image. The second is its pixels.
struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    std::uint64_t Pixels() const { return std::uint64_t{width} * height; }
};
static_assert(sizeof(ImageSize) == kUserImageSizeBytes);

/// A user has one image, whichever finger it shows.
ResultCode SetImage(Request& request) {
    const std::string userId = request.ReadString();
    request.arguments.ReadNumber();
    const ImageSize size{.width = request.arguments.ReadNumber(), .height = request.arguments.ReadNumber()};
    const ByteSpan pixels = request.arguments.ReadBuffer();
    if (!request.arguments.Ok() || pixels.size() != size.Pixels() || pixels.size() > kMaxUserImagePixels) {
        return kBadRequest;
    }
    if (const ResultCode refusal = CheckNotShielded(request, userId); refusal != kOk) return refusal;

    const auto image = std::make_unique<GKDB_USERIMAGE>();
    image->count1 = sizeof(ImageSize);
    image->count2 = pixels.size();
    std::ranges::copy(pixels, std::ranges::copy(AsBytes(size), image->data.begin()).out);
    return db::GKDB_UpdateUserImage(request.Db(), userId.c_str(), image.get(), nullptr, db::kCommit);
}

/// An image is shielded like the fingerprints, because they can be made from it.
ResultCode GetImage(Request& request) {
    const std::string userId = request.ReadString();
    const auto image = std::make_unique<GKDB_USERIMAGE>();
    ResultCode result = CheckNotShielded(request, userId);
    if (result == kOk) result = db::GKDB_GetUserImage(request.Db(), userId.c_str(), image.get(), nullptr);
    if (result != kOk) return result;

    const auto size = ReadPaddedRecord<ImageSize>(image->data);
    const ByteSpan pixels = ByteSpan(image->data).subspan(sizeof(ImageSize));
    if (image->count1 != sizeof(ImageSize) || image->count2 != size.Pixels() || image->count2 > pixels.size()) {
        return GKDBSVR_ERR_NODATA_QUERIED;
    }
    request.payload.Add(msg::NetDataType::Long, size.width).Add(msg::NetDataType::Long, size.height);
    request.payload.Add(pixels.first(image->count2));
    return kOk;
}

void AboutImage(const Request& request, ActionEntry& entry) {
    msg::CNetReader arguments = request.Peek();
    const std::string_view userId = arguments.ReadText();
    entry.detail = fmt::format("(UserID:{}/FingerID:{})", userId, arguments.ReadSigned());
}

/// Steers one search for a duplicate through its share of the index, and keeps the console waiting.
struct CheckFpProgressCallback {
    static constexpr std::uint64_t kCandidatesPerNotice = 100;

    const CConsole& console;
    std::uint64_t limit = 0;
    std::optional<std::uint32_t> ownPosition;
    std::uint64_t candidates = 0;

    CandidateAction operator()(std::uint32_t position) {
        if (candidates > limit) return CandidateAction::Stop;
        if (++candidates % kCandidatesPerNotice == 0) console.SendBusyNotice(kServerNode, Patience::Unchanged);

        // A match with the user himself would end the search before it had seen the others.
        return position == ownPosition ? CandidateAction::Skip : CandidateAction::Compare;
    }
};

/// The first sample of every finger, then the second.
std::vector<ByteSpan> SamplesOf(const fingerprint::Fingers& fingers) {
    std::vector<ByteSpan> samples;
    for (std::size_t sample = 0; sample < fingerprint::kSamplesPerFinger; ++sample) {
        for (const fingerprint::Finger& finger : fingers) {
            if (sample < finger.samples.size()) samples.emplace_back(finger.samples[sample]);
        }
    }
    return samples;
}

ResultCode SearchDuplicate(const Request& request, std::string_view userId, std::string_view text, bool& found) {
    constexpr int kSecurityLevel = 6;
    const fingerprint::CEngine& engine = request.services.engine;
    const std::int64_t percent = request.services.options.Get().check_fp;
    if (text.empty() || percent == 0) return kOk;

    std::uint32_t indexSize = 0;
    fingerprint::Fingers fingers;
    ResultCode result = engine.CountIndexedUsers(indexSize);
    if (result == kOk) result = engine.Export(text, fingers);
    if (result != kOk) return result;

    const std::optional<UserCacheEntry> user = request.services.users.Find(userId);
    const CheckFpProgressCallback progress{
        .console = request.console,
        .limit = static_cast<std::uint64_t>(std::max<std::int64_t>(percent * indexSize / 100, 1)),
        .ownPosition = user ? user->indexPosition : std::nullopt};
    for (const ByteSpan sample : SamplesOf(fingers)) {
        fingerprint::SharedFir captured;
        std::uint32_t position = 0;
        result = engine.ImportCaptured(sample, captured);
        if (result == kOk) result = engine.Identify(captured.get(), kSecurityLevel, position, progress);
        found = result == kOk;
        if (!fingerprint::IsNoMatch(result)) return result;
    }
    return kOk;
}

/// Alone among the replies, this one has its payload after a failure too.
ResultCode CheckUnique(Request& request) {
    const std::string_view userId = request.arguments.ReadText();
    std::string_view text;
    bool found = false;
    ResultCode result = ReadFingerprint(request, text);
    if (result == kOk) result = SearchDuplicate(request, userId, text, found);
    request.payload.Add(msg::NetDataType::Flag, !found);
    return result;
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_GET_USER_FP_DATA, .handle = GetFingerprint},
    {.id = PVREQ_UPDATE_USER_FP_DATA,
     .handle = UpdateFingerprint,
     .log = LogRule{LogKind::UserManagement, SystemCategory::User, SystemAction::FingerprintUpdated, AboutUser}},
    {.id = PVREQ_SET_USER_FP_IMAGE,
     .handle = SetImage,
     .log = LogRule{LogKind::UserManagement, SystemCategory::User, SystemAction::ImageUpdated, AboutImage}},
    {.id = PVREQ_GET_USER_FP_IMAGE, .handle = GetImage},
    {.id = PVREQ_CHECK_ENROLL_FP, .handle = CheckUnique},
};

}  // namespace

std::span<const Route> FingerprintRoutes() {
    return kRoutes;
}

ResultCode ReadFingerprint(Request& request, std::string_view& text) {
    const std::uint32_t length = request.arguments.ReadNumber();
    if (length > fingerprint::kMaxTextLength) return GKSERVER_ERROR_INVALIDFINGERCNT;
    text = length == 0 ? std::string_view() : BytesAsText(request.arguments.ReadBuffer());
    text = text.substr(0, text.find('\0'));
    if (text.size() > fingerprint::kMaxTextLength) return GKSERVER_ERROR_INVALIDFINGERCNT;
    text = text.substr(0, length);
    return kOk;
}

}  // namespace gk::server::console_port
