#pragma once

#include <QCheckBox>
#include <QSpinBox>

#include "ui/message_boxes.h"

// The number fields of the option forms.

namespace gk::console {

struct NumberRange {
    int minimum = 0;
    int maximum = 0;
    int step = 1;
};

QSpinBox* MakeSpinBox(NumberRange range);

/// A check box with a number beside it, for an option that is 0 when it is off. The number comes back when the box is
/// ticked again.
class COptionalNumber final : public QWidget {
public:
    /// `usual` is offered when the option has never been on.
    COptionalNumber(const QString& text, NumberRange range, int usual);

    int Value() const { return m_number->value(); }
    void SetValue(int value);

private:
    void Switch(bool on);

    QCheckBox* m_box;
    QSpinBox* m_number;
    NumberRange m_range;
    int m_saved;
};

/// A number of days from 1 to 1000. It takes any other too, so that the operator is told and not overruled.
class CDaysEdit final : public QSpinBox {
public:
    CDaysEdit();

    /// When the number is out of range: complains, offers `usual` instead and answers false.
    bool Check(ui::CMessageBoxes& messages, const QString& complaint, int usual);
};

/// A level that is not to be changed by accident: it is enabled only while Ctrl is held.
class CGuardedSpinBox final : public QSpinBox {
public:
    explicit CGuardedSpinBox(NumberRange range);

    void stepBy(int steps) override;

protected:
    bool eventFilter(QObject* target, QEvent* event) override;
};

}  // namespace gk::console
