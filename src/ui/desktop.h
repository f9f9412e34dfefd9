#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QApplication>

#include "platform/home.h"
#include "protocol/edition.h"
#include "ui/message_boxes.h"
#include "ui/product.h"

// For the programs whose work goes on whether or not anybody can see it.

namespace gk::ui {

/// The `QApplication` of such a program, set up. Closing its last window does not end it.
class CDesktop {
public:
    /// Null when the environment names no display, or one that cannot be reached.
    static std::unique_ptr<CDesktop> Open(Product product, const CHome& home);

    CEdition Edition() const { return m_edition; }
    CMessageBoxes& Messages() { return m_messages; }

private:
    CDesktop(CEdition edition, QByteArray platforms);

    const CEdition m_edition;
    std::array<QByteArray, 3> m_words;  // Qt keeps referring to its command line.
    std::array<char*, 4> m_arguments;
    int m_argumentCount = static_cast<int>(m_words.size());
    QApplication m_application;
    CScreenMessageBoxes m_messages;
};

/// Qt aborts the program when none of its platforms can be opened. This one always can, and shows nothing.
inline constexpr const char* kLastResortPlatform = "minimal";

/// The platforms for Qt's `-platform`: those that the environment asks for, else those of the displays that it names,
/// and the last resort. A program that gets the last resort could open none of the others.
QByteArray PlatformsToTry();

/// Runs `work` on a thread of its own and the event loop on this one, and passes on what `work` returns or throws.
/// Should the event loop end first, `askToEnd` must make `work` return; it is called in either case.
int RunBesideWindows(const std::function<int()>& work, const std::function<void()>& askToEnd);

/// Has the event loop run the task, unless `owner` is gone by then. Any thread may call it.
void PostToWindows(QObject& owner, std::function<void()> task);

}  // namespace gk::ui
