#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fingerprint/format/template.h"
#include "fingerprint/hxbio_api.h"
#include "platform/file.h"

namespace gk::bench {

struct Sample {
    std::string file;
    std::string finger;

    /// As it comes back from the template format. Nothing when that refuses it; it then matches nothing.
    std::optional<fingerprint::Template> impression;
};

/// The images of one sensor.
struct SampleSet {
    std::string name;
    std::vector<Sample> samples;
};

/// As grey levels. Throws when it cannot be read.
fingerprint::Image ReadPng(const Path& path);

/// Extracts every `<finger>_<impression>.png` of the folder. Throws when one cannot be read.
SampleSet LoadSampleSet(const Path& folder);

}  // namespace gk::bench
