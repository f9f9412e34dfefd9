#include "testkit/terminals/people.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "protocol/user_records.h"
#include "testkit/terminal/virtual_terminal.h"

namespace gk::testkit {
namespace {

/// Far from the fingers of the demonstration and of the tests, so that nobody else matches.
constexpr FingerNumber kFirstFinger = 7000;
constexpr std::uint32_t kFirstCard = 880000;

constexpr std::array<std::string_view, 12> kNames{
    "Alma Reyes",  "Bruno Keller", "Chiara Novak", "Dmitri Sato", "Elif Hansen",  "Farid Moreau",
    "Greta Silva", "Hugo Lindahl", "Ingrid Obi",   "Jonas Petit", "Katya Berger", "Luca Varga",
};

}  // namespace

Person PersonNumber(int number, std::size_t idLength) {
    if (number < Person::kFirst || number > Person::kLast) {
        throw std::out_of_range(fmt::format("A person's number is {} to {}", Person::kFirst, Person::kLast));
    }
    if (idLength < kMinUserIdLength || idLength > kMaxUserIdLength) {
        throw std::out_of_range(fmt::format("A user ID has {} to {} characters", kMinUserIdLength, kMaxUserIdLength));
    }
    Person person{.number = number,
                  .id = fmt::format("9{:0{}}", number, idLength - 1),
                  .name = std::string(kNames[static_cast<std::size_t>(number - 1) % kNames.size()]),
                  .finger = static_cast<FingerNumber>(kFirstFinger + number)};
    if (number % 2 == 1) {
        person.card = kFirstCard + static_cast<std::uint32_t>(number);
    } else {
        person.password = fmt::format("{:04}", (number * 7919) % 10000);
    }
    return person;
}

GKUserProperty PropertyOf(const Person& person) {
    GKUserProperty property{
        .userId = GKUserID(person.id),
        .level = TerminalUserLevel::Ordinary,
        .authType = person.card != 0 ? AuthType::FingerprintOrCard : AuthType::FingerprintOrPassword,
        .cardNumber = person.card};
    property.password.AssignUnterminated(person.password);
    return property;
}

GKFingerprintBlock TemplatesOf(const Person& person) {
    return MakeTemplates({FingerTemplate(person.finger, 0), FingerTemplate(person.finger, 1)});
}

Bytes Impression(const Person& person, int impression) {
    return FingerTemplate(person.finger, impression);
}

}  // namespace gk::testkit
