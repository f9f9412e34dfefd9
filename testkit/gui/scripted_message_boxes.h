#pragma once

#include <deque>

#include <QStringList>

#include "testkit/gui/printing.h"
#include "ui/message_boxes.h"

namespace gk::testkit {

/// Notes the message boxes and answers them at once. The test fails for a question that it has given no answer to,
/// and in the end for a box that it has not taken or an answer that was not asked for.
class CScriptedMessageBoxes final : public ui::CMessageBoxes {
public:
    ~CScriptedMessageBoxes() override;

    /// For the next box with more than an OK button.
    void WillAnswer(ui::Answer answer) { m_answers.push_back(answer); }

    /// The texts shown since the last call.
    QStringList Take();

    /// The same, after running the event loop until there is one.
    QStringList Await();

    ui::Answer Show(const ui::MessageBoxContent& content) override;
    void Post(const ui::MessageBoxContent& content) override { m_shown.append(content.text); }

private:
    QStringList m_shown;
    std::deque<ui::Answer> m_answers;
};

}  // namespace gk::testkit
