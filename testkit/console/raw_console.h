#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "msg/net_reader.h"
#include "protocol/console_requests.h"
#include "protocol/result_codes.h"
#include "testkit/peer/message_client.h"

namespace gk::testkit {

/// A reply of the console port, without its tag.
struct ConsoleReply {
    ResultCode result = kOk;  ///< `GKPVAPI_ERROR_TIMEOUT` when none came.
    msg::CNetMessage payload;

    /// The result, and then every number of the payload.
    std::vector<std::uint32_t> Numbers() const;

    /// The records that the blocks of the payload hold, such as the rows of a list.
    template <Record T>
    std::vector<T> Rows() const {
        std::vector<T> rows;
        for (const msg::CNetMessageData& element : payload.Elements()) {
            if (element.Buffer().size() % sizeof(T) != 0) continue;
            for (std::size_t offset = 0; offset < element.Buffer().size(); offset += sizeof(T)) {
                rows.push_back(ReadRecord<T>(element.Buffer(), offset).value());
            }
        }
        return rows;
    }

    /// Throws when there is none.
    template <Record T>
    T First() const {
        return Rows<T>().at(0);
    }
};

/// A console without the client library: it sends what it is told to, whatever its rights. For one thread.
///
///     CRawConsole console(port);
///     ASSERT_TRUE(console.LogIn("0001", "1234"));
///     EXPECT_EQ(console.Ask(PVREQ_DELETE_GROUP_INFO, 7, true).result, kOk);
class CRawConsole : public CMessageClient {
public:
    using CMessageClient::CMessageClient;

    /// Numbers and enums become numbers, texts become texts, and everything else a block of bytes.
    template <class... Arguments>
    static msg::CNetMessage Compose(ConsoleRequestId id, const Arguments&... arguments) {
        msg::CNetMessage request(id);
        (Add(request, arguments), ...);
        return request;
    }

    template <class... Arguments>
    ConsoleReply Ask(ConsoleRequestId id, const Arguments&... arguments) {
        return Ask(Compose(id, arguments...));
    }
    ConsoleReply Ask(const msg::CNetMessage& request);

    /// `Ask` in two steps, for a test that acts while the server works.
    void Begin(msg::CNetMessage request);
    ConsoleReply Await(ConsoleRequestId id, Duration patience = kPatience);

    /// Whether the server verified the password.
    bool LogIn(std::string_view userId, std::string_view password);

    /// Takes the pushes of that kind that came before the latest reply, and gives the numbers of each.
    std::vector<std::vector<std::uint32_t>> TakePushes(ConsolePushId id);

private:
    template <class T>
    static void Add(msg::CNetMessage& request, const T& argument) {
        if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            request.Add(msg::NetDataType::Long, static_cast<std::uint32_t>(argument));
        } else if constexpr (std::is_convertible_v<T, std::string_view> || std::is_convertible_v<T, ByteSpan>) {
            request.Add(argument);
        } else {
            request.AddRecord(argument);
        }
    }
};

}  // namespace gk::testkit
