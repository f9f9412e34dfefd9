#include "sample_set.h"

#include <set>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <png.h>

#include "fingerprint/extraction/extractor.h"

namespace gk::bench {
namespace {

using namespace fingerprint;

}  // namespace

Image ReadPng(const Path& path) {
    png_image png{.version = PNG_IMAGE_VERSION};
    if (png_image_begin_read_from_file(&png, path.c_str())) {
        png.format = PNG_FORMAT_GRAY;
        Image image{.width = static_cast<int>(png.width),
                    .height = static_cast<int>(png.height),
                    .pixels = Bytes(PNG_IMAGE_SIZE(png), 255)};
        if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return image;
    }
    throw std::runtime_error(fmt::format("Cannot read {}: {}", path.string(), png.message));
}

namespace {

Sample LoadSample(const Path& path) {
    const std::string file = path.filename();
    Sample sample{.file = file, .finger = file.substr(0, file.rfind('_'))};
    Template impression;
    if (DecodeTemplate(EncodeTemplate(Extract(ReadPng(path)).impression), impression) == HXBIO_OK) {
        sample.impression = std::move(impression);
    }
    return sample;
}

}  // namespace

SampleSet LoadSampleSet(const Path& folder) {
    SampleSet set{.name = (std::filesystem::absolute(folder) / "").lexically_normal().parent_path().filename()};
    for (const Path& path : std::set<Path>(std::filesystem::directory_iterator(folder), {})) {
        if (path.extension() == ".png") set.samples.push_back(LoadSample(path));
    }
    return set;
}

}  // namespace gk::bench
