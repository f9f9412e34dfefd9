#pragma once

#include <cstdint>
#include <string>

#include "protocol/terminal_records.h"
#include "testkit/fingers/fingers.h"

namespace gk::testkit {

/// The synthetic people whom virtual terminals enrol and present: person n is the same on every run and on every
/// machine, so that a terminal's folder and a server's database keep agreeing about him.
struct Person {
    static constexpr int kFirst = 1;
    static constexpr int kLast = 99;

    int number = kFirst;
    std::string id;  ///< 9 and then his number, as long as the server's user IDs.
    std::string name;
    FingerNumber finger = 0;
    std::uint32_t card = 0;  ///< Odd numbers have a card, even ones a password instead.
    std::string password;
};

/// Throws `std::out_of_range` for a number outside `kFirst` to `kLast`, or an ID length that cannot hold it.
Person PersonNumber(int number, std::size_t idLength);

/// His record and his finger's two samples, as a terminal enrols him: impressions 0 and 1.
GKUserProperty PropertyOf(const Person& person);
GKFingerprintBlock TemplatesOf(const Person& person);

/// Another impression of his finger, as the sensor sees it at a door: from `kFreshImpression` on.
Bytes Impression(const Person& person, int impression);

}  // namespace gk::testkit
