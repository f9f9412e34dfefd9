#include "testkit/gui/scripted_message_boxes.h"

#include <utility>

#include <gtest/gtest.h>

#include "testkit/gui/event_loop.h"

namespace gk::testkit {

CScriptedMessageBoxes::~CScriptedMessageBoxes() {
    EXPECT_EQ(m_shown, QStringList()) << "Unexpected message boxes";
    EXPECT_TRUE(m_answers.empty()) << "A question was never asked";
}

QStringList CScriptedMessageBoxes::Take() {
    return std::exchange(m_shown, {});
}

QStringList CScriptedMessageBoxes::Await() {
    EXPECT_TRUE(RunUntil([this] { return !m_shown.isEmpty(); })) << "No message box came";
    return Take();
}

ui::Answer CScriptedMessageBoxes::Show(const ui::MessageBoxContent& content) {
    m_shown.append(content.text);
    if (content.buttons == ui::MessageButtons::Ok) return ui::Answer::Ok;
    if (m_answers.empty()) {
        ADD_FAILURE() << "Unexpected question: " << content.text.toStdString();
        return ui::Answer::Cancel;
    }
    const ui::Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

}  // namespace gk::testkit
