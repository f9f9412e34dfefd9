#include "ui/edits.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QToolTip>

#include "testkit/gui/operator.h"

namespace gk::ui {
namespace {

using namespace testkit;

TEST(FilteredEdit, DropsWhatDoesNotBelong) {
    const struct {
        Characters allowed;
        int maxBytes;
        QString typed;
        QString kept;
    } cases[] = {
        {Characters::Digits, 4, "1a-2٣345", "1234"},
        {Characters::TerminalName, 20, "AB#-12, x:!", "AB-12 x!"},
        {Characters::TerminalMessage, 20, "Café #1, 9:30", "Caf 1, 9:30"},
        {Characters::Any, 5, "é한é#", "é한"},
    };
    for (const auto& each : cases) {
        CFilteredEdit edit(each.allowed, each.maxBytes);
        Type(edit, each.typed);
        EXPECT_EQ(edit.text(), each.kept);
    }
}

TEST(FilteredEdit, APasteIsCutAtItsFirstStrangerAndTheTextKept) {
    CFilteredEdit edit(Characters::Digits);
    QApplication::clipboard()->setText("12a34");
    edit.paste();
    EXPECT_EQ(edit.text(), "12");

    Type(edit, "34");
    edit.setCursorPosition(2);
    Type(edit, "x");
    QApplication::clipboard()->setText("5y6");
    edit.paste();
    Type(edit, "0");
    EXPECT_EQ(edit.text(), "125034");
}

TEST(PasswordEdit, ShowsNothingAndWipesWhatItHeld) {
    CPasswordEdit edit;
    Type(edit, "123456789");
    const QString shared = edit.text();
    EXPECT_EQ(shared, "12345678");
    EXPECT_FALSE(edit.displayText().contains('1'));

    edit.Wipe();
    edit.undo();
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(shared, QString(8, QChar()));
}

TEST(PasswordEdit, SaysWhatItTakesWhenAKeyIsRefused) {
    CPasswordEdit edit;
    edit.show();
    Type(edit, "12");
    EXPECT_FALSE(QToolTip::isVisible());
    Type(edit, "Secret");
    EXPECT_EQ(edit.text(), "12");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "A password is 4 to 8 digits.");
}

class CCountingEdit final : public CNumberEdit {
public:
    int refusals = 0;

private:
    void OnInvalidChar() override { ++refusals; }
};

TEST(NumberEdit, StaysInStepWithItsSlider) {
    QSlider slider(Qt::Horizontal);
    CCountingEdit edit;
    edit.AttachSlider(&slider);
    edit.SetRange(1, 100, 10);

    Type(edit, "-50");
    EXPECT_EQ(edit.text(), "100");
    EXPECT_EQ(slider.value(), 100);
    EXPECT_EQ(edit.refusals, 2);

    Press(slider, Qt::Key_Left);
    EXPECT_EQ(edit.text(), "99");
    EXPECT_FALSE(edit.SetValue(101));
    EXPECT_EQ(edit.Value(), 99);

    edit.selectAll();
    Press(edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "1");

    edit.SetRange(-10, 10);
    edit.selectAll();
    Type(edit, "-7");
    EXPECT_EQ(slider.value(), -7);
}

}  // namespace
}  // namespace gk::ui
