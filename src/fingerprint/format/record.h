#pragma once

/// A FIR and its text form, which is "HXF1:" and then these bytes in hexadecimal digits:
///
///     the number of fingers
///     for each finger: its id, the number of its samples
///         for each sample: its size (2 bytes), the template
///
/// Two fingers with two of the largest templates each make 3,231 characters.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fingerprint/format/template.h"
#include "fingerprint/hxbio_api.h"

namespace gk::fingerprint {

/// The templates of all fingers. Fails unless there are 1 to 10 fingers, each with one or two sound templates.
Result DecodeFingers(const Fingers& fingers, std::vector<Template>& templates);

std::string FingersToText(const Fingers& fingers);

/// Checks the form of the text. The templates in it are left to `DecodeFingers`.
std::optional<Fingers> FingersFromText(std::string_view text);

}  // namespace gk::fingerprint
