#include "server/logs/access_lines.h"

#include <fmt/format.h>

#include "protocol/auth_type.h"

namespace gk::server {
namespace {

// The programs that read these files expect exactly these line ends, the doubled carriage return included.
constexpr std::string_view kTextLineEnd = "\r\r\n";
constexpr std::string_view kPlainLineEnd = "\r\n";

constexpr std::int32_t kKeyF1 = 1;
constexpr std::int32_t kKeyF2 = 2;
constexpr std::int32_t kKeyF4 = 4;

std::string Printable(std::string_view text) {
    constexpr unsigned char kDelete = 0x7F;
    std::string printable(text);
    std::erase_if(printable, [](unsigned char byte) { return byte < ' ' || byte == kDelete; });
    return printable;
}

std::string SqlQuoted(std::string_view text) {
    std::string quoted;
    for (const char character : Printable(text)) {
        quoted.append(character == '\'' ? 2 : 1, character);
    }
    return quoted;
}

std::string SqlLine(const AccessLine& event) {
    const DateFields at = event.time.Fields();
    return fmt::format(
        "INSERT INTO Corvo_table VALUES ('{:04}/{:02}/{:02}','{:02}:{:02}:{:02}','{}','{}','{}','{}','{}');{}", at.year,
        at.month, at.day, at.hour, at.minute, at.second, SqlQuoted(event.userId), event.node, event.authType,
        event.authResult, event.functionKey, kPlainLineEnd);
}

std::string_view DirectionWord(std::int32_t functionKey) {
    if (functionKey == kKeyF1) return "IN";
    return functionKey == kKeyF4 ? "OUT" : "";
}

/// The seven combinations of factors count from 0, and the three kinds of identification follow them.
int KindDigit(std::int32_t authType) {
    constexpr auto kLastCombination = static_cast<int>(AuthRequestKind::AllFactors);
    constexpr auto kFirstSearch = static_cast<int>(AuthRequestKind::Identify);
    constexpr auto kLastSearch = static_cast<int>(AuthRequestKind::IdentifyInGroup);
    if (authType >= 1 && authType <= kLastCombination) return authType - 1;
    if (authType >= kFirstSearch && authType <= kLastSearch) return kLastCombination + authType - kFirstSearch;
    return 0;
}

char KeyDigit(std::int32_t functionKey) {
    if (functionKey == kKeyF1) return '1';
    return functionKey == kKeyF2 ? '0' : '9';
}

}  // namespace

std::string StandardText(const AccessLine& event) {
    const DateFields at = event.time.Fields();
    return fmt::format("[{:04}/{:02}/{:02}-{:02}:{:02}:{:02}]{}/{}/{}/{}/{}", at.year, at.month, at.day, at.hour,
                       at.minute, at.second, Printable(event.userId), event.node, event.authType, event.authResult,
                       event.functionKey);
}

std::string StandardLine(const AccessLine& event) {
    return StandardText(event).append(kTextLineEnd);
}

std::string CommaSeparatedLine(const AccessLine& event, std::string_view userName) {
    if (event.authResult != 0) return {};
    const DateFields at = event.time.Fields();
    return fmt::format("{:02}/{:02}/{:04},{:02}:{:02},{},{},{}{}", at.day, at.month, at.year, at.hour, at.minute,
                       Printable(event.userId), Printable(userName), DirectionWord(event.functionKey), kTextLineEnd);
}

std::string FixedWidthLine(const AccessLine& event) {
    const DateFields at = event.time.Fields();
    return fmt::format("{:02}{}{}0{}{}{:02}{:02}{}{}", event.node, KindDigit(event.authType),
                       KeyDigit(event.functionKey), event.time.DayOfWeek(), CompactDate(event.time), at.hour, at.minute,
                       Printable(event.userId), kPlainLineEnd);
}

std::string StoredEventLine(const AccessLine& event, CEdition edition) {
    if (edition.WritesSqlLog()) return SqlLine(event);
    AccessLine written = event;
    if (edition.LogsIdsWithoutLeadingZeros()) written.userId = StripLeadingZeros(event.userId);
    return StandardLine(written);
}

std::string_view StripLeadingZeros(std::string_view userId) {
    const std::size_t first = userId.find_first_not_of('0');
    return first == std::string_view::npos ? userId : userId.substr(first);
}

std::string CompactDate(OleDate date) {
    const DateFields fields = date.Fields();
    return fmt::format("{:04}{:02}{:02}", fields.year, fields.month, fields.day);
}

}  // namespace gk::server
