// The option and sensor forms on records of their own, shown and put back as the terminal screens use them.

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "console/terminals/option_form.h"
#include "console/terminals/sensor_form.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

class OptionForm : public CScreenTest {
protected:
    COptionForm& Form(int edition) {
        Open("Terminal Management", {.edition = edition});
        m_form = std::make_unique<COptionForm>(m_console->Context());
        return *m_form;
    }

    sdk::CNodeInfo m_record{std::weak_ptr<sdk::CSdkRequestEngine>()};
    std::unique_ptr<COptionForm> m_form;
};

TEST_F(OptionForm, ListsFollowTheModelAndTheEdition) {
    struct Case {
        int edition;
        std::uint32_t model;
        QStringList cards;
        QStringList languages;
    };
    const Case cases[] = {
        {0, 3, {"Not used", "125KHz(26bit)", "13.56MHrz(34bit)"}, {"English", "Korean"}},
        {20, 3, {"Not used", "125KHz(26bit)", "13.56MHrz(34bit)", "27 bit"}, {"English", "Spanish"}},
        {0,
         265,
         {"Not used", "HID", "Mifare", "EM"},
         {"English", "KOR/ESP/THA/IRN/POL", "JPN/FRA/IDN/Hebrew", "CHN/PRT/MYS/Arabic"}},
        {28,
         260,
         {"Not used", "125KHz(26bit)", "13.56MHrz(34bit)"},
         {"English", "Japanese", "Japanese / Portuguese", "Chinese / Polish", "Spanish / Swedish", "French / Arabic",
          "Thai / Iranian", "Indonesian"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.model);
        COptionForm& form = Form(each.edition);
        form.Show(m_record, each.model);
        EXPECT_EQ(ItemTexts(Field<QComboBox>(form, "RF card type: ")), each.cards);
        EXPECT_EQ(ItemTexts(Field<QComboBox>(form, "Language: ")), each.languages);
        EXPECT_EQ(Button(form, "Use voice").isEnabled(), each.model != 265);
        m_form.reset();
        m_console.reset();
    }
}

TEST_F(OptionForm, CardTypesMapBothWaysAndAnUnknownOneStays) {
    COptionForm& form = Form(0);
    m_record.put_UseRF(3);
    form.Show(m_record, 3);
    EXPECT_EQ(Field<QComboBox>(form, "RF card type: ").currentText(), "13.56MHrz(34bit)");
    Choose(form, "RF card type: ", "Not used");
    form.Put(m_record);
    EXPECT_EQ(m_record.get_UseRF(), 2);

    m_record.put_UseRF(4);
    form.Show(m_record, 3);
    EXPECT_EQ(Field<QComboBox>(form, "RF card type: ").currentIndex(), -1);
    form.Put(m_record);
    EXPECT_EQ(m_record.get_UseRF(), 4);
}

TEST_F(OptionForm, AModelWithoutTimezonesAlwaysSendsThemOff) {
    COptionForm& form = Form(0);
    m_record.put_UseTimezone(1);
    form.Show(m_record, 1);
    EXPECT_FALSE(Button(form, "Use timezone").isEnabled());
    form.Put(m_record);
    EXPECT_EQ(m_record.get_UseTimezone(), 2);
}

TEST_F(OptionForm, TheShortIdComesBackWithItsChoiceAndStaysOtherwise) {
    COptionForm& form = Form(16);
    m_record.put_UseServerAuthentication(2);
    m_record.put_ShortIDLen(0);
    form.Show(m_record, 3);
    auto& length = Field<QSpinBox>(form, "Length of short ID:");
    EXPECT_EQ(length.value(), 1);
    length.setValue(3);
    Choose(form, "1:N Server authentication:", "Use");
    EXPECT_FALSE(length.isEnabled());
    EXPECT_EQ(length.value(), 1);
    form.Put(m_record);
    EXPECT_EQ(m_record.get_UseServerAuthentication(), 1);
    EXPECT_EQ(m_record.get_ShortIDLen(), 0);

    Choose(form, "1:N Server authentication:", "Use(Short ID)");
    EXPECT_EQ(length.value(), 1);
    form.Put(m_record);
    EXPECT_EQ(m_record.get_ShortIDLen(), 1);
}

class SensorForm : public testing::Test {
protected:
    QSlider& Gain() { return *m_form.findChildren<QSlider*>().at(2); }
    QSpinBox& IdentifyTimeout() { return Find<QSpinBox>(m_form, "identifyTimeout"); }

    sdk::CNodeInfo m_record{std::weak_ptr<sdk::CSdkRequestEngine>()};
    CSensorForm m_form;
};

TEST_F(SensorForm, AGainThatIsNoPowerOfTwoStaysUntilTheSliderMoves) {
    for (const auto& [gain, position] : {std::pair{4, 2}, {3, 1}, {0, 0}, {8, 3}}) {
        m_record.put_Gain(gain);
        m_form.Show(m_record, 3);
        EXPECT_EQ(Gain().value(), position) << gain;
        m_form.Put(m_record);
        EXPECT_EQ(m_record.get_Gain(), gain);
    }
    m_record.put_Gain(3);
    m_form.Show(m_record, 3);
    Gain().setValue(2);
    m_form.Put(m_record);
    EXPECT_EQ(m_record.get_Gain(), 4);
}

TEST_F(SensorForm, TheIdentifyTimeoutIsZeroWhileItsBoxIsClear) {
    m_record.put_IdentifyTimeout(6);
    m_form.Show(m_record, 3);
    auto& box = Find<QCheckBox>(m_form);
    box.click();
    EXPECT_EQ(IdentifyTimeout().value(), 0);
    m_form.Put(m_record);
    EXPECT_EQ(m_record.get_IdentifyTimeout(), 0);
    box.click();
    EXPECT_EQ(IdentifyTimeout().value(), 6);

    m_record.put_IdentifyTimeout(0);
    m_form.Show(m_record, 3);
    box.click();
    EXPECT_EQ(IdentifyTimeout().value(), 3);
}

TEST_F(SensorForm, ACaptureModeThatTheModelLacksStays) {
    m_record.put_Latent(1);
    m_form.Show(m_record, 9);
    EXPECT_EQ(Field<QComboBox>(m_form, "Capture Mode:").currentIndex(), -1);
    m_form.Put(m_record);
    EXPECT_EQ(m_record.get_Latent(), 1);
}

TEST_F(SensorForm, TheIdentifyLevelsTextOpensOnlyWhileCtrlIsHeldAndItsArrowsAlwaysWork) {
    m_record.put_IdentifySecurityLevel(5);
    m_form.Show(m_record, 3);
    ShowWindow(m_form);
    auto& level = Field<QSpinBox>(m_form, "1:N Security level: ");
    const QWidget& text = *level.findChild<QLineEdit*>();
    const struct {
        const char* what;
        std::function<void()> act;
        bool open;
    } steps[] = {
        {"shown", [] {}, false},
        {"Ctrl down", [&] { QTest::keyPress(&m_form, Qt::Key_Control, Qt::ControlModifier); }, true},
        {"Ctrl up", [&] { QTest::keyRelease(&m_form, Qt::Key_Control); }, false},
        {"click with Ctrl",
         [&] {
             QTest::mouseClick(&m_form, Qt::LeftButton, Qt::ControlModifier, {1, 1});
         },
         true},
        {"click without Ctrl",
         [&] {
             QTest::mouseClick(&m_form, Qt::LeftButton, {}, {1, 1});
         },
         true},
        {"Ctrl up again", [&] { QTest::keyRelease(&m_form, Qt::Key_Control); }, false},
        {"shown again", [&] { m_form.Show(m_record, 3); }, false},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(text.isEnabled(), step.open) << step.what;
        EXPECT_TRUE(level.isEnabled()) << step.what;
    }

    level.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&level, Qt::Key_Up);
    EXPECT_EQ(level.value(), 6);
    m_form.Put(m_record);
    EXPECT_EQ(m_record.get_IdentifySecurityLevel(), 6);
}

TEST_F(SensorForm, EnteringAnyNumberFieldCountsAsAChangeButOnlySlidersMoveTheImageFields) {
    m_record.put_Brightness(40);
    m_record.put_IdentifyTimeout(5);
    m_form.Show(m_record, 3);
    ShowWindow(m_form);
    QTest::keyPress(&m_form, Qt::Key_Control, Qt::ControlModifier);
    const QList<QSpinBox*> fields = m_form.findChildren<QSpinBox*>();
    ASSERT_EQ(fields.size(), 7);
    for (QSpinBox* field : fields) {
        QSignalSpy edited(&m_form, &CSensorForm::Edited);
        field->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(field->hasFocus()) << field->value();
        EXPECT_EQ(edited.count(), 1) << field->value();
    }

    QSpinBox* brightness = fields.front();
    ASSERT_EQ(brightness->value(), 40);
    brightness->setFocus(Qt::TabFocusReason);
    QTest::keyClick(brightness, Qt::Key_Up);
    EXPECT_EQ(brightness->value(), 40);
}

}  // namespace
}  // namespace gk::console
