#include "console/shell/session/server_progress.h"

#include <algorithm>

namespace gk::console {
namespace {

// The notices that every job knows.
constexpr std::int32_t kStillWorking = 0;
constexpr std::int32_t kLongWait = -1;

constexpr int kFirmwareStep = 5;

/// The export of the log goes over every event twice, and counts both passes.
constexpr int kTextLogPasses = 2;
constexpr int kEventsPerStep = 1000;

void Reset(QProgressBar* bar, int range) {
    if (!bar) return;
    // A range of nothing would make it a busy indicator.
    bar->setRange(0, std::max(range, 1));
    bar->setValue(0);
}

void Advance(QProgressBar* bar, int steps) {
    if (bar) bar->setValue(std::min(std::max(bar->value(), 0) + steps, bar->maximum()));
}

void Show(QLabel* label, const QString& text) {
    if (label) label->setText(text);
}

void Repaint(QWidget* part) {
    if (part) part->window()->repaint();
}

/// The window of the part and each window that it stands over, up to the main one: the call keeps them all from
/// painting.
void RepaintOwners(QWidget* part) {
    for (QWidget* owner = part; owner; owner = owner->window()->parentWidget()) {
        owner->window()->repaint();
    }
}

}  // namespace

sdk::CSubscription CServerProgress::Bind(const ServerProgress& progress) {
    m_job = progress;
    m_step = 1;
    return sdk::CSubscription([this] { m_job.reset(); });
}

sdk::CSubscription CServerProgress::BindTextLog(QProgressBar& bar, QLabel& count) {
    m_textLogBar = &bar;
    m_textLogCount = &count;
    return sdk::CSubscription([this] {
        m_textLogBar = nullptr;
        m_textLogCount = nullptr;
    });
}

void CServerProgress::OnServerWorking(std::int32_t notice) {
    if (!m_job) return;
    switch (m_job->job) {
        case ServerProgress::Job::DeleteGroups:
            if (m_job->stepLimit != 0 && notice == kStillWorking && CountItem(*m_job)) Step(*m_job);
            break;
        case ServerProgress::Job::SynchronizeTerminal:
            if (m_job->stepLimit != 0) ShowSynchronization(*m_job, notice);
            break;
        case ServerProgress::Job::UpdateFirmware:
            if (m_job->bar && m_job->range > 0) ShowFirmwareUpdate(*m_job, notice);
            break;
    }
    RepaintOwners(m_job->bar);
}

void CServerProgress::OnServerSavingTextLog(const sdk::ExportProgress& progress) {
    if (!m_textLogBar) return;
    const int done = progress.current / kTextLogPasses;
    const int all = progress.total / kTextLogPasses;
    const int steps = std::max(all / kEventsPerStep, 1);
    const auto show = [&](int count, int position) {
        m_textLogCount->setText(QString("%1/%2").arg(count).arg(all));
        m_textLogBar->setValue(position);
    };

    if (progress.start) {
        Reset(m_textLogBar, steps);
    } else if (steps == 1) {
        if (done == all - 1) show(all, steps);
    } else if (done / kEventsPerStep == steps) {
        show(std::min(done + 1, all), steps);
    } else if (done % kEventsPerStep == 0) {
        show(done, done / kEventsPerStep);
    }
    Repaint(m_textLogBar);
}

void CServerProgress::ShowSynchronization(ServerProgress& job, std::int32_t notice) {
    // The server announces how long it may take, which also tells what it is about to do.
    const int erasing = 3 * job.stepLimit + 1;
    const int sendingUser = 2 * job.stepLimit + 1;
    if (notice == erasing) {
        Reset(job.bar, job.range);
    } else if (notice == kStillWorking) {
        Step(job);
    } else if (notice == kLongWait && job.bar) {
        job.bar->setValue(job.bar->maximum());
    } else if (notice == sendingUser) {
        if (job.done == 0) Reset(job.bar, job.total);
        if (!CountItem(job)) return;
        Show(job.status, job.statusText);
        Advance(job.bar, 1);
    }
}

void CServerProgress::ShowFirmwareUpdate(ServerProgress& job, std::int32_t notice) {
    if (notice == kStillWorking) {
        m_step = kFirmwareStep;
        Advance(job.bar, m_step);
    } else if (notice == kLongWait && job.bar->value() < job.range) {
        Advance(job.bar, m_step);
    } else {
        return;
    }
    Show(job.status, QString("%1%").arg(job.bar->value() * 100 / job.range));
}

bool CServerProgress::CountItem(ServerProgress& job) {
    if (++job.done > job.total) return false;
    Show(job.count, QString("%1 / %2").arg(job.done).arg(job.total));
    return true;
}

void CServerProgress::Step(const ServerProgress& job) {
    if (job.bar && job.bar->value() < job.range) Advance(job.bar, 1);
}

}  // namespace gk::console
