#pragma once

#include <functional>
#include <limits>
#include <string>
#include <utility>

#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QValidator>

// Edits that cut what is typed or pasted into them at the first character that does not belong, and leave the rest of
// their text alone.

namespace gk::ui {

enum class Characters {
    Any,
    Digits,
    TerminalName,     ///< ASCII letters, digits, blank and . * - / _ !
    TerminalMessage,  ///< The same, and , :
};

/// Lets through a set of characters, up to a length that is counted in the bytes that a record must hold.
class CTextFilter final : public QValidator {
public:
    static constexpr int kNoLimit = std::numeric_limits<int>::max();

    CTextFilter(Characters allowed, int maxBytes, QObject* parent);

    State validate(QString& text, int& position) const override;

    /// Called whenever characters that do not belong are dropped.
    void OnDropped(std::function<void()> notice) { m_onDropped = std::move(notice); }

private:
    Characters m_allowed;
    int m_maxBytes;
    std::function<void()> m_onDropped;
};

/// Makes the edit wide enough to show this many of the widest letters at once, such as the longest name of a record.
void FitWidthTo(QLineEdit& edit, int characters);

/// An edit with a `CTextFilter`.
class CFilteredEdit : public QLineEdit {
public:
    explicit CFilteredEdit(Characters allowed, int maxBytes = CTextFilter::kNoLimit, QWidget* parent = nullptr);

    CTextFilter& Filter() const { return *m_filter; }

private:
    CTextFilter* m_filter;
};

/// A user's password: digits, which are never shown. A key that it refuses brings up a note that says what it takes,
/// since the refused characters cannot be seen.
class CPasswordEdit final : public CFilteredEdit {
public:
    static constexpr int kMinLength = 4;
    static constexpr int kMaxLength = 8;

    /// "A password is 4 to 8 digits."
    static QString Rule();

    explicit CPasswordEdit(QWidget* parent = nullptr);

    /// Empties the edit and overwrites what it held.
    void Wipe();

    /// The same, and returns the only copy.
    std::string Take();
};

/// A whole number within a range, which a slider may show too. The two always agree, whichever of them is moved.
class CNumberEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CNumberEdit(QWidget* parent = nullptr);

    void AttachSlider(QSlider* slider);

    /// The slider gets `tickSteps` intervals between its tick marks.
    void SetRange(int minimum, int maximum, int tickSteps = 1);

    /// False, and no change, for a value outside the range.
    bool SetValue(int value);
    int Value() const { return m_value; }

signals:
    void ValueChanged(int value);

protected:
    /// A character or a value was refused. Beeps.
    virtual void OnInvalidChar();

private:
    void OnTextEdited(const QString& text);
    void Store(int value);
    void SetUpSlider();

    QPointer<QSlider> m_slider;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_tickSteps = 1;
    int m_value = 0;
};

}  // namespace gk::ui
