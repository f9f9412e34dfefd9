#pragma once

#include "platform/clock.h"
#include "platform/home.h"
#include "protocol/edition.h"
#include "ui/message_boxes.h"

namespace gk::ui {
class CFingerprintModule;
}

namespace gk::console {

class CCommandSet;
class CErrorReporter;
class CReconnectQueue;
class CServerProgress;
class CServerSession;
class CTimezoneCache;
class CViews;
struct LocalSettings;

/// What a screen works with. It gets this through its constructor and may keep the reference: the application owns the
/// context and its parts, and outlives every screen. All of it belongs to the window thread.
///
/// A call to the server blocks without running the event loop. A message box or a dialog does run it, so live events
/// can move rows meanwhile: hold on to IDs, never to row numbers.
struct Context {
    const CHome& home;
    CEdition edition;
    const CClock& clock;
    LocalSettings& settings;
    ui::CMessageBoxes& messages;
    CErrorReporter& errors;
    CReconnectQueue& reconnects;
    CServerSession& session;
    CTimezoneCache& timezones;
    ui::CFingerprintModule& fingerprints;
    CServerProgress& progress;
    CViews& views;
    CCommandSet& commands;
};

}  // namespace gk::console
