#include "sdk/engine/wire.h"

#include <algorithm>

namespace gk::sdk {
namespace {

using msg::CNetMessage;
using msg::CNetReader;

template <class Entries>
void PutEntries(CNetMessage& request, std::uint32_t count, const Entries& entries) {
    count = std::min<std::uint32_t>(count, entries.size());
    request.AddNumber(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        request.AddRecord(entries[i]);
    }
}

template <class Entries>
bool TakeEntries(CNetReader& reply, std::uint32_t& count, Entries& entries) {
    if (!Take(reply, count) || count > entries.size()) return false;
    return std::all_of(entries.begin(), entries.begin() + count, [&](auto& entry) { return Take(reply, entry); });
}

template <class Set>
bool TakeTimezones(CNetReader& reply, Set& set) {
    return Take(reply, set.version) && TakeEntries(reply, set.timezoneCount, set.timezones) &&
           TakeEntries(reply, set.holidayCount, set.holidays);
}

}  // namespace

void Put(CNetMessage& request, const msg::CNetMessageData& element) {
    request.Add(element);
}

void Put(CNetMessage& request, std::string_view text) {
    request.Add(text);
}

void Put(CNetMessage& request, const TextArgument& text) {
    request.Add(text.View());
}

void Put(CNetMessage& request, ByteSpan bytes) {
    request.Add(bytes);
}

void Put(CNetMessage& request, const ListWindow& window) {
    Put(request, window.first);
    Put(request, window.count);
}

void Put(CNetMessage& request, const GKDB_USERFPINFO& fingerprint) {
    const std::string_view text = fingerprint.fir.View();
    Put(request, text.size());
    if (!text.empty()) request.Add(TextAsBytes(text));
}

void Put(CNetMessage& request, const GreyImage& image) {
    Put(request, image.size.width);
    Put(request, image.size.height);
    request.Add(ByteSpan(image.pixels));
}

void Put(CNetMessage& request, const GKTimezoneTable2& set) {
    PutEntries(request, set.timezoneCount, set.timezones);
    PutEntries(request, set.holidayCount, set.holidays);
}

bool Take(CNetReader& reply, Bytes& bytes) {
    const ByteSpan arrived = reply.ReadBuffer();
    bytes.assign(arrived.begin(), arrived.end());
    return reply.Ok();
}

bool Take(CNetReader& reply, TerminalCounts& counts) {
    return Take(reply, counts.total) && Take(reply, counts.failed);
}

bool Take(CNetReader& reply, GKDB_USERFPINFO& fingerprint) {
    const std::uint32_t length = reply.ReadNumber();
    const std::string_view text = length == 0 ? "" : BytesAsText(reply.ReadBuffer()).substr(0, length);
    fingerprint.fir = text;
    fingerprint.length = static_cast<std::int32_t>(fingerprint.fir.View().size());
    // A part of a fingerprint matches nobody, and could be stored back over the whole.
    return reply.Ok() && text.size() == length && fingerprint.fir == text.substr(0, text.find('\0'));
}

bool Take(CNetReader& reply, GreyImage& image) {
    if (!Take(reply, image.size.width) || !Take(reply, image.size.height) || !Take(reply, image.pixels)) return false;
    const std::size_t count = image.size.PixelCount();
    if (count == 0 || count > image.pixels.size()) return false;
    image.pixels.resize(count);
    return true;
}

bool Take(CNetReader& reply, GKTimezoneTable& set) {
    return TakeTimezones(reply, set);
}

bool Take(CNetReader& reply, GKTimezoneTable2& set) {
    return TakeTimezones(reply, set);
}

bool TakeRows(CNetReader& reply, std::size_t rowSize, std::size_t limit, Bytes& rows) {
    const std::size_t announced = reply.ReadNumber();
    if (announced > 0) {
        const ByteSpan arrived = reply.ReadBuffer();
        Append(rows, arrived.first(std::min({announced, limit, arrived.size() / rowSize}) * rowSize));
    }
    return reply.Ok();
}

}  // namespace gk::sdk
