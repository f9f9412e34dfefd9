#pragma once

#include <QLabel>
#include <QListWidget>

namespace gk::watchdog {

/// The count of the server's replies, and the latest lines of the log.
class CGKSvrChkView final : public QWidget {
    Q_OBJECT

public:
    explicit CGKSvrChkView(QWidget* parent = nullptr);

    void ShowReplyCount(int count) { m_replyCount->setNum(count); }

    /// A long line takes several rows. A list that is full starts afresh.
    void AddLogLine(const QString& line);

private:
    QLabel* m_replyCount;
    QListWidget* m_log;
};

}  // namespace gk::watchdog
