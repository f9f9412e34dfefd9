#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>

#include <sys/types.h>

#include "platform/clock.h"
#include "platform/descriptor.h"
#include "platform/fixed_text.h"
#include "platform/home.h"
#include "platform/mutex.h"

namespace gk::inline platform {

/// What the programs of one home tell each other. It travels as one datagram, exactly as laid out here.
struct LocalMessage {
    std::uint32_t id = 0;
    std::uint32_t wParam = 0;
    std::uint32_t lParam = 0;
    std::array<std::uint8_t, 32> data{};  ///< A record, for the messages that two numbers cannot hold.
    FixedText<64> replyTo;                ///< The sender's mailbox, where an answer is wanted.
};
static_assert(sizeof(LocalMessage) == 108);

/// Receives the messages posted to a name: the Unix datagram socket `run/<name>.sock` of the home. Messages from
/// another user id are dropped.
class CMailbox {
public:
    using Handler = std::function<void(const LocalMessage&)>;

    /// Takes the name over, so hold the program's `CInstanceLock` first. The handler runs on the mailbox's own
    /// thread, and must not destroy the mailbox. Throws `std::system_error`.
    CMailbox(const CHome& home, std::string_view name, Handler handler);
    ~CMailbox();

private:
    void Receive(const std::stop_token& stop);

    Path m_path;
    Handler m_handler;
    CDescriptor m_socket;
    std::jthread m_thread;
};

/// Whether a running program has this mailbox.
bool MailboxExists(const CHome& home, std::string_view name);

/// False when nobody has the mailbox, or when it is full and stays so for `patience`.
bool PostLocalMessage(const CHome& home, std::string_view name, const LocalMessage& message,
                      Duration patience = Duration::zero());

/// Posts to one mailbox again and again over the connection that it keeps, for a sender that posts at every event: a
/// post then costs one call, where `PostLocalMessage` makes a connection for each. Never waits. Threads may share it.
class CMailboxPoster {
public:
    CMailboxPoster(const CHome& home, std::string_view name);

    /// False when nobody has the mailbox, or when it is full.
    bool Post(const LocalMessage& message);

private:
    /// A file by its place on the disk and the time it was made, which a file made anew in its place does not share
    /// but for the rare one that takes the same place within the clock's tick.
    struct FileStamp {
        dev_t device = 0;
        ino_t inode = 0;
        timespec made{};
        bool operator==(const FileStamp& other) const;
    };
    struct Refusal {
        FileStamp file;
        TimePoint when;
    };

    const CHome& m_home;
    std::string m_name;
    Path m_path;
    CSharedMutex m_mutex;
    CDescriptor m_endpoint GK_GUARDED_BY(m_mutex);  ///< Empty until a post finds the mailbox.
    /// The mailbox's file that refused the last connection: left behind by a program that ended without taking it
    /// away, it refuses every one, and is tried again once another file stands there, or a while later.
    std::optional<Refusal> m_refused GK_GUARDED_BY(m_mutex);
};

}  // namespace gk::inline platform
