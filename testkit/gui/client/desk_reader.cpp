#include "testkit/gui/client/desk_reader.h"

#include <utility>

#include <gtest/gtest.h>

#include <QLabel>

#include "testkit/gui/operator.h"

namespace gk::testkit {

void PresentWhenAsked(ui::CCaptureDlg& dialog, const CVirtualReader& reader, const fingerprint::Image& image) {
    ASSERT_TRUE(RunUntil([&] { return Find<QLabel>(dialog, "prompt").text().startsWith("Place"); }));
    bool taken = false;
    QObject receiver;
    QObject::connect(&dialog, &ui::CCaptureDlg::ImpressionShown, &receiver, [&] { taken = true; });
    reader.Present(image);
    ASSERT_TRUE(RunUntil([&] { return taken; }));
}

CDialogScript WillPresent(const CVirtualReader& reader, std::vector<FingerNumber> fingers) {
    return WhenShown<ui::CCaptureDlg>([&reader, fingers = std::move(fingers)](ui::CCaptureDlg& dialog) {
        int impression = kFreshImpression;
        for (const FingerNumber finger : fingers) {
            PresentWhenAsked(dialog, reader, FingerImage(finger, impression++));
        }
        EXPECT_TRUE(RunUntil([&] { return !dialog.isVisible(); }));
    });
}

}  // namespace gk::testkit
