// draw_pairing PROBE.png STORED.png OUT.png [ZOOM]
// draw_pairing --ridges IMAGE.png OUT.png [ZOOM]
//
// Draws what a thorough comparison of two impressions found, so that a person can judge it: the probe and the stored
// impression with their minutiae, and the stored one with the probe's minutiae laid over it by the best alignment.
// Paired minutiae are green, joined to their partners in the third picture; lone ones in the overlap red, those
// outside it grey. Ends are circles and forks squares, each with a stroke along its direction and a size by its
// quality. A magenta cross marks where a lone minutia of the probe was looked for. Skin outside the template's grid, or
// outside the overlap in the third picture, is tinted blue. With
// --ridges it draws one impression beside the ridges that the extraction's filter sees in it, dark where it sees
// ridges.

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <png.h>

#include "fingerprint/extraction/extractor.h"
#include "fingerprint/extraction/ridge_field.h"
#include "fingerprint/extraction/ridge_filter.h"
#include "fingerprint/matching/matcher.h"
#include "fingerprint/matching/stretch.h"
#include "sample_set.h"

namespace gk::bench {
namespace {

using namespace fingerprint;

struct Colour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

constexpr Colour kPaired{40, 200, 40};
constexpr Colour kLone{230, 40, 40};
constexpr Colour kOutside{150, 150, 150};
constexpr Colour kStoredOverlaid{40, 90, 255};
constexpr Colour kProbeOverlaid{255, 150, 0};
constexpr Colour kExpected{220, 0, 220};

constexpr int kTickLength = 10;
constexpr int kGap = 8;

class CCanvas {
public:
    CCanvas(int width, int height) : m_width(width), m_height(height), m_pixels(3 * width * height, 255) {}

    void Put(int x, int y, Colour colour) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
        std::uint8_t* at = &m_pixels[3 * (y * m_width + x)];
        at[0] = colour.red;
        at[1] = colour.green;
        at[2] = colour.blue;
    }

    /// The image at `left`, lightened so that what is drawn over it shows; blue where `isShaded` says.
    template <class Shaded>
    void DrawImage(const Image& image, int left, Shaded isShaded) {
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const auto grey = static_cast<std::uint8_t>(90 + image.pixels[y * image.width + x] * 165 / 255);
                const bool shaded = isShaded(x, y);
                Put(left + x, y,
                    {static_cast<std::uint8_t>(shaded ? grey * 3 / 4 : grey),
                     static_cast<std::uint8_t>(shaded ? grey * 3 / 4 : grey), grey});
            }
        }
    }

    void Line(Vector from, Vector to, Colour colour) {
        const int steps = static_cast<int>(std::ceil((to - from).Length())) + 1;
        for (int step = 0; step <= steps; ++step) {
            const Vector at = from + (to - from) * (static_cast<float>(step) / steps);
            Put(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)), colour);
        }
    }

    void Mark(Vector at, Angle direction, bool fork, int quality, Colour colour) {
        const float radius = 2.0F + quality * 0.5F;
        if (fork) {
            const Vector corners[] = {{-radius, -radius}, {radius, -radius}, {radius, radius}, {-radius, radius}};
            for (int corner = 0; corner < 4; ++corner) {
                Line(at + corners[corner], at + corners[(corner + 1) % 4], colour);
            }
        } else {
            for (int step = 0; step < 32; ++step) {
                Put(static_cast<int>(std::lround(at.x + radius * std::cos(step * kPi / 16))),
                    static_cast<int>(std::lround(at.y + radius * std::sin(step * kPi / 16))), colour);
            }
        }
        Line(at, at + UnitVector(direction) * kTickLength, colour);
    }

    /// Enlarged by a whole factor, so that single pixels show.
    void Write(const Path& path, int zoom) const {
        std::vector<std::uint8_t> enlarged(m_pixels.size() * zoom * zoom);
        for (int y = 0; y < m_height * zoom; ++y) {
            for (int x = 0; x < m_width * zoom; ++x) {
                std::copy_n(&m_pixels[3 * (y / zoom * m_width + x / zoom)], 3, &enlarged[3 * (y * m_width * zoom + x)]);
            }
        }
        png_image png{.version = PNG_IMAGE_VERSION};
        png.width = m_width * zoom;
        png.height = m_height * zoom;
        png.format = PNG_FORMAT_RGB;
        if (!png_image_write_to_file(&png, path.c_str(), 0, enlarged.data(), 0, nullptr)) {
            throw std::runtime_error(fmt::format("Cannot write {}: {}", path.string(), png.message));
        }
    }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

struct Impression {
    Image image;
    Extraction extraction;
    PreparedTemplate prepared;

    Vector InImage(Vector inTemplate) const { return inTemplate + extraction.origin; }
    bool HasSkin(int x, int y) const {
        return extraction.impression.grid.OrientationAt(Vector{x + 0.5F, y + 0.5F} - extraction.origin).has_value();
    }
};

Impression Load(const Path& path) {
    Impression impression{.image = ReadPng(path)};
    impression.extraction = Extract(impression.image);
    impression.prepared = Prepare(impression.extraction.impression);
    return impression;
}

using Paired = std::bitset<kMaxMinutiae>;

/// One impression at `left` with its minutiae; `inOverlap` tells whether a minutia, in template coordinates, lies
/// where the other impression has skin.
template <class InOverlap>
void DrawImpression(CCanvas& canvas, const Impression& impression, int left, const Paired& paired,
                    InOverlap inOverlap) {
    canvas.DrawImage(impression.image, left, [&](int x, int y) { return !impression.HasSkin(x, y); });
    for (std::size_t index = 0; index < impression.prepared.features.size(); ++index) {
        const Minutia& minutia = impression.prepared.features[index].minutia;
        const Colour colour = paired[index] ? kPaired : inOverlap(minutia.Position()) ? kLone : kOutside;
        canvas.Mark(impression.InImage(minutia.Position()) + Vector{static_cast<float>(left), 0}, minutia.direction,
                    minutia.fork, minutia.quality, colour);
    }
}

/// Where the last round of growing looked for the partner of each of the probe's minutiae, as `GrowPairing` does.
std::vector<Expectation> Expectations(const Impression& probe, const Impression& stored, const Pairing& pairing) {
    const std::size_t size = probe.prepared.features.size();
    std::vector<Vector> aligned;
    std::vector<Vector> directions;
    for (const Feature& feature : probe.prepared.features) {
        aligned.push_back(pairing.alignment.ToStored(feature.minutia.Position()));
        directions.push_back(UnitVector(feature.minutia.direction + pairing.alignment.turn));
    }
    std::vector<Anchor> anchors;
    for (const Pair& pair : pairing.pairs) {
        anchors.push_back({.probe = pair.probe,
                           .position = aligned[pair.probe],
                           .residual = stored.prepared.features[pair.stored].minutia.Position() - aligned[pair.probe]});
    }
    std::vector<Expectation> expected(size);
    ExpectPartners(aligned, directions, anchors, expected);
    return expected;
}

void Draw(const Impression& probe, const Impression& stored, const Pairing& pairing, CCanvas& canvas) {
    const Alignment& alignment = pairing.alignment;
    Paired inProbe;
    Paired inStored;
    for (const Pair& pair : pairing.pairs) {
        inProbe[pair.probe] = true;
        inStored[pair.stored] = true;
    }
    const COrientationGrid& probeGrid = probe.extraction.impression.grid;
    const COrientationGrid& storedGrid = stored.extraction.impression.grid;
    DrawImpression(canvas, probe, 0, inProbe,
                   [&](Vector at) { return storedGrid.OrientationAt(alignment.ToStored(at)).has_value(); });
    const int storedLeft = probe.image.width + kGap;
    DrawImpression(canvas, stored, storedLeft, inStored,
                   [&](Vector at) { return probeGrid.OrientationAt(alignment.ToProbe(at)).has_value(); });

    const int overlayLeft = storedLeft + stored.image.width + kGap;
    const Vector shift{static_cast<float>(overlayLeft), 0};
    canvas.DrawImage(stored.image, overlayLeft, [&](int x, int y) {
        const Vector inTemplate = Vector{x + 0.5F, y + 0.5F} - stored.extraction.origin;
        return !stored.HasSkin(x, y) || !probeGrid.OrientationAt(alignment.ToProbe(inTemplate));
    });
    for (const Feature& feature : stored.prepared.features) {
        const Minutia& minutia = feature.minutia;
        canvas.Mark(stored.InImage(minutia.Position()) + shift, minutia.direction, minutia.fork, minutia.quality,
                    kStoredOverlaid);
    }
    const auto overlaid = [&](std::size_t index) {
        return stored.InImage(alignment.ToStored(probe.prepared.features[index].minutia.Position())) + shift;
    };
    for (std::size_t index = 0; index < probe.prepared.features.size(); ++index) {
        const Minutia& minutia = probe.prepared.features[index].minutia;
        canvas.Mark(overlaid(index), static_cast<Angle>(minutia.direction + alignment.turn), minutia.fork,
                    minutia.quality, kProbeOverlaid);
    }
    const std::vector<Expectation> expected = Expectations(probe, stored, pairing);
    for (std::size_t index = 0; index < expected.size(); ++index) {
        if (inProbe[index]) continue;
        const Vector at = stored.InImage(expected[index].position) + shift;
        canvas.Line(overlaid(index), at, kExpected);
        canvas.Line(at - Vector{3, 3}, at + Vector{3, 3}, kExpected);
        canvas.Line(at - Vector{3, -3}, at + Vector{3, -3}, kExpected);
    }
    for (const Pair& pair : pairing.pairs) {
        canvas.Line(overlaid(pair.probe),
                    stored.InImage(stored.prepared.features[pair.stored].minutia.Position()) + shift, kPaired);
    }
}

/// The filter's ridges as an image of the same size: a ridge black, a valley white, no finger grey.
Image RidgeImage(const Image& image) {
    const CRidgeField field(CPlane<float>::Generate(image.width, image.height, [&](int x, int y) {
        return -static_cast<float>(image.pixels[y * image.width + x]);
    }));
    const CPlane<float> ridges = FilterRidges(field);
    Image drawn{.width = image.width, .height = image.height, .pixels = Bytes(image.pixels.size(), 128)};
    ridges.ForEach([&](int x, int y) {
        drawn.pixels[y * image.width + x] =
            static_cast<std::uint8_t>(std::clamp(128 - 127 * ridges(x, y), 0.0F, 255.0F));
    });
    return drawn;
}

void DrawRidges(const Impression& impression, CCanvas& canvas) {
    const Paired none;
    const auto everywhere = [](Vector) { return true; };
    DrawImpression(canvas, impression, 0, none, everywhere);
    Impression ridges = impression;
    ridges.image = RidgeImage(impression.image);
    DrawImpression(canvas, ridges, impression.image.width + kGap, none, everywhere);
}

void Report(const Impression& probe, const Impression& stored, const Pairing& pairing, float score) {
    fmt::print("score {:.1f}, {} pairs, minutiae {} and {}, turn {} steps, shift {:.0f} {:.0f}\n", score,
               pairing.pairs.size(), probe.prepared.features.size(), stored.prepared.features.size(),
               static_cast<std::int8_t>(pairing.alignment.turn), pairing.alignment.shift.x, pairing.alignment.shift.y);
    for (const Pair& pair : pairing.pairs) {
        const Vector from = probe.InImage(probe.prepared.features[pair.probe].minutia.Position());
        const Vector to = stored.InImage(stored.prepared.features[pair.stored].minutia.Position());
        fmt::print("  {:>3.0f} {:>3.0f}  ->  {:>3.0f} {:>3.0f}   misfit {:.2f}\n", from.x, from.y, to.x, to.y,
                   pair.misfit);
    }
    // The lone minutiae of the probe, with the stored minutia nearest to where each was looked for.
    Paired paired;
    for (const Pair& pair : pairing.pairs) {
        paired[pair.probe] = true;
    }
    const std::vector<Expectation> expected = Expectations(probe, stored, pairing);
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const Expectation& expectation = expected[index];
        if (paired[index] || !stored.extraction.impression.grid.OrientationAt(expectation.position)) continue;
        const auto nearest = std::ranges::min_element(stored.prepared.features, {}, [&](const Feature& feature) {
            return (feature.minutia.Position() - expectation.position).SquaredLength();
        });
        const Vector from = probe.InImage(probe.prepared.features[index].minutia.Position());
        // Where the nearest lies from there, so that one can tell whether the near misses of a region all lie one
        // way, as where the skin stretched more than the fit allowed, or every way, as by chance.
        const Vector offset = nearest->minutia.Position() - expectation.position;
        const float apart = offset.Length();
        const float askew =
            std::acos(std::clamp(UnitVector(nearest->minutia.direction).Dot(expectation.direction), -1.0F, 1.0F));
        fmt::print(
            "  {:>3.0f} {:>3.0f}  lone: nearest {:>4.1f} px of {:>4.1f} allowed, {:>3.0f} degrees askew, "
            "off by {:+4.0f} {:+4.0f}\n",
            from.x, from.y, apart, expectation.tolerance, askew * 180 / kPi, offset.x, offset.y);
    }
}

}  // namespace
}  // namespace gk::bench

int main(int argc, char** argv) try {
    using namespace gk::bench;
    const auto zoomAt = [&](int index) { return argc > index ? std::clamp(std::atoi(argv[index]), 1, 4) : 1; };
    if (argc >= 4 && std::string_view(argv[1]) == "--ridges") {
        const Impression impression = Load(argv[2]);
        fmt::print("{} minutiae\n", impression.prepared.features.size());
        CCanvas canvas(2 * impression.image.width + kGap, impression.image.height);
        DrawRidges(impression, canvas);
        canvas.Write(argv[3], zoomAt(4));
        return 0;
    }
    if (argc != 4 && argc != 5) {
        fmt::print(stderr,
                   "Usage: draw_pairing PROBE.png STORED.png OUT.png [ZOOM]\n"
                   "       draw_pairing --ridges IMAGE.png OUT.png [ZOOM]\n");
        return 2;
    }
    const Impression probe = Load(argv[1]);
    const Impression stored = Load(argv[2]);
    const gk::fingerprint::CMatcher matcher(probe.extraction.impression);
    const gk::fingerprint::Pairing pairing = matcher.BestPairing(stored.prepared);
    const float score = matcher.Score(stored.prepared, gk::fingerprint::Effort::Thorough);
    Report(probe, stored, pairing, score);

    CCanvas canvas(probe.image.width + 2 * stored.image.width + 2 * kGap,
                   std::max(probe.image.height, stored.image.height));
    Draw(probe, stored, pairing, canvas);
    canvas.Write(argv[3], zoomAt(4));
    return 0;
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
}
