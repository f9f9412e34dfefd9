#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/mailbox.h"
#include "testkit/base/wait.h"
#include "testkit/site/site.h"

namespace gk::server {

using namespace std::chrono_literals;
using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

inline const AuthAnswer kRefusal{GKCOMSVR_ERR_AUTHENTICATE_FAIL};

inline AuthAnswer Admission(std::string userId) {
    return {kOk, std::move(userId)};
}

inline CSettings Edition(std::int32_t code) {
    return CSettings().Set(GK_OEM_VALUE, code);
}

/// Makes the database refuse every such change of the table, until `AllowWrites`. The trigger overflows a number,
/// because one that raises an error would look like a duplicate key.
inline void RefuseWrites(const CSite& site, std::string_view change, std::string_view table) {
    site.ExecuteSql(fmt::format(
        "CREATE TRIGGER refusal BEFORE {} ON {} BEGIN SELECT abs(-9223372036854775807 - 1); END", change, table));
}

inline void AllowWrites(const CSite& site) {
    site.ExecuteSql("DROP TRIGGER refusal");
}

/// Moves the clock a second at a time, and lets the server count each.
inline void PassSeconds(CManualClock& clock, const CSite& site, int seconds) {
    for (int second = 0; second < seconds; ++second) {
        clock.Advance(1s);
        site.Services().timers.Flush();
    }
}

/// Collects what arrives from other threads.
template <class Item>
class CInbox {
public:
    void Put(const Item& item) {
        const std::lock_guard lock(m_mutex);
        m_items.push_back(item);
    }

    /// All that has come, once there are `count` or the patience has ended.
    std::vector<Item> Take(std::size_t count = 0) {
        EXPECT_TRUE(Eventually([&] {
            const std::lock_guard lock(m_mutex);
            return m_items.size() >= count;
        }));
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_items, {});
    }

private:
    std::mutex m_mutex;
    std::vector<Item> m_items;
};

/// Takes the place of the monitors.
class CLiveEvents : public CInbox<LiveEventRecord>, private CEventSink {
public:
    explicit CLiveEvents(const CSite& site) : m_hub(site.Services().events) { m_hub.Attach(this); }
    ~CLiveEvents() override { m_hub.Attach(nullptr); }

private:
    void PushEvent(LiveEventKind /*kind*/, const LiveEventRecord& event) override { Put(event); }

    CEventHub& m_hub;
};

/// Takes the place of another program of the home.
class CListener : public CInbox<LocalMessage> {
public:
    CListener(const CHome& home, std::string_view name)
        : m_mailbox(home, name, [this](const LocalMessage& message) { Put(message); }) {}

private:
    CMailbox m_mailbox;
};

/// A manual clock that gives a test power over a search, which asks the time before each candidate. A search is known
/// by its thread, which had never asked before the test took an interest.
class CSearchClock final : public CClock {
public:
    TimePoint Now() const override {
        if (IsSearch()) {
            ++m_questions;
            EXPECT_TRUE(Eventually([this] { return !m_holding; }));
            if (m_step.load() > Duration::zero()) manual.Advance(m_step);
        }
        return manual.Now();
    }

    OleDate LocalNow() const override {
        IsSearch();
        return manual.LocalNow();
    }

    Duration BlockingTime(TimePoint deadline) const override { return manual.BlockingTime(deadline); }

    /// Each question of a later search takes `step`.
    void SlowSearches(Duration step) {
        m_step = step;
        m_watching = true;
    }

    void HoldSearches() { m_holding = m_watching = true; }
    [[nodiscard]] bool WaitForSearch() const {
        return Eventually([this] { return m_questions > 0; });
    }
    void ReleaseSearches() { m_holding = m_watching = false; }

    mutable CManualClock manual;

private:
    bool IsSearch() const {
        thread_local const bool isSearch = m_watching;
        return isSearch;
    }

    std::atomic<bool> m_watching = false;
    std::atomic<bool> m_holding = false;
    std::atomic<Duration> m_step{Duration::zero()};
    mutable std::atomic<int> m_questions = 0;
};

}  // namespace gk::server
