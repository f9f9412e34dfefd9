#pragma once

#include <QString>

namespace gk::ui {

enum class MessageKind { Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
/// Abort answers `Cancel`.
enum class Answer { Ok, Cancel, Yes, No, Retry, Ignore };

struct MessageBoxContent {
    QString text;  ///< Always shown as plain text: parts of it may come from the server.
    MessageKind kind = MessageKind::Warning;
    MessageButtons buttons = MessageButtons::Ok;
    QString caption;  ///< Empty: the application's name.
};

/// Every message box goes through this interface, so that tests can read and answer it. For the window thread only.
class CMessageBoxes {
public:
    virtual ~CMessageBoxes() = default;

    /// Waits for the answer, over the window in use. The event loop runs meanwhile.
    virtual Answer Show(const MessageBoxContent& content) = 0;

    /// Returns at once; the box stays until the operator closes it.
    virtual void Post(const MessageBoxContent& content) = 0;

    void Inform(const QString& text) { Show({.text = text, .kind = MessageKind::Information}); }
    void Warn(const QString& text) { Show({.text = text}); }

    /// Whether the operator answers Yes.
    bool Ask(const QString& question) {
        return Show({.text = question, .kind = MessageKind::Question, .buttons = MessageButtons::YesNo}) == Answer::Yes;
    }
};

/// The real boxes, titled with the application's name unless they bring a caption of their own.
class CScreenMessageBoxes final : public CMessageBoxes {
public:
    Answer Show(const MessageBoxContent& content) override;
    void Post(const MessageBoxContent& content) override;
};

}  // namespace gk::ui
