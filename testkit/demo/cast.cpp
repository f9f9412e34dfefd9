#include "testkit/demo/cast.h"

#include <random>

namespace gk::testkit {

const std::vector<UserSeed>& People() {
    static const std::vector<UserSeed> people{
        {.id = "0002",
         .name = "Mara Lindqvist",
         .password = "2580",
         .card = 610002,
         .fingers = {21, 22},
         .links = {{1, kLinked}, {2, kLinked}, {3, kLinked}}},
        {.id = "0003",
         .name = "Tomas Ferreira",
         .card = 610003,
         .fingers = {31},
         .links = {{1, kLinked}, {2, kLinked}}},
        {.id = "0004",
         .name = "Ines Okafor",
         .password = "7391",
         .card = 610004,
         .links = {{2, kLinked}, {3, kLinked}}},
        {.id = "0005", .name = "Jonah Weiss", .fingers = {51, 52}, .links = {{1, kLinked}}},
        {.id = "0006", .name = "Lea Brunner", .password = "4466", .card = 610006, .links = {{3, kLinked}}},
    };
    return people;
}

const UserSeed* PersonWithId(std::string_view id) {
    for (const UserSeed& person : People()) {
        if (person.id == id) return &person;
    }
    return nullptr;
}

std::string NewPassword() {
    // Digits, as the console's password field takes, and as many as it takes.
    constexpr std::size_t kLength = 8;
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string password;
    for (std::size_t place = 0; place < kLength; ++place) {
        password += static_cast<char>('0' + digit(source));
    }
    return password;
}

}  // namespace gk::testkit
