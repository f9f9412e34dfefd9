#include "ui/status_bar.h"

#include <chrono>

#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

// After Qt, whose headers do not survive its macros.
#include <X11/XKBlib.h>

namespace gk::ui {
namespace {

constexpr std::chrono::milliseconds kPollInterval{250};

bool IsLit(const char* indicator) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* const display = x11 ? x11->display() : nullptr;
    if (!display) return false;
    int isOn = 0;
    XkbGetNamedIndicator(display, XInternAtom(display, indicator, False), nullptr, &isOn, nullptr, nullptr);
    return isOn != 0;
}

}  // namespace

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent) {
    addWidget(new QLabel(tr("Ready")));
    AddLight(tr("CAP"), "Caps Lock");
    AddLight(tr("NUM"), "Num Lock");
    AddLight(tr("SCRL"), "Scroll Lock");
}

void CStatusBar::AddLight(const QString& caption, const char* indicator) {
    auto* light = new QLabel(caption);
    light->setEnabled(false);
    addPermanentWidget(light);

    // The keys may be pressed in another program's window, of which no event tells.
    auto* timer = new QTimer(light);
    connect(timer, &QTimer::timeout, light, [light, indicator] {
        if (light->isVisible()) light->setEnabled(IsLit(indicator));
    });
    timer->start(kPollInterval);
}

}  // namespace gk::ui
