#pragma once

#include <vector>

#include "testkit/fingers/virtual_reader.h"
#include "testkit/gui/event_loop.h"
#include "ui/client/capture_dlg.h"

namespace gk::testkit {

/// Waits until the dialog asks for a finger, lays it on the reader, and waits until the dialog has taken it.
void PresentWhenAsked(ui::CCaptureDlg& dialog, const CVirtualReader& reader, const fingerprint::Image& image);

/// Plays the next capture dialog to its end, with one fresh impression for each finger of the list. An enrolment wants
/// every finger twice: `{7, 7}`.
[[nodiscard]] CDialogScript WillPresent(const CVirtualReader& reader, std::vector<FingerNumber> fingers);

}  // namespace gk::testkit
