#include "testkit/database/open_database.h"

#include <array>
#include <stdexcept>

namespace gk::testkit {

COpenDatabase::COpenDatabase() {
    if (db::GKDB_ConnectToODBC(&m_handle, nullptr, nullptr, nullptr) != kOk) {
        throw std::runtime_error("Cannot connect: " + LastDatabaseError());
    }
}

std::string LastDatabaseError() {
    std::array<char, 1'024> text{};
    return db::GKDB_GetLastErrorString(text.data(), text.size());
}

}  // namespace gk::testkit
