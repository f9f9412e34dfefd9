#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testkit/client/site_client.h"

namespace gk::sdk {

/// The manager's client on a running site. The parameter is the type of encryption, for every link.
class RealServer : public testing::TestWithParam<std::int32_t> {
protected:
    RealServer() { client->put_EncryptType(GetParam()); }

    /// One property of each row of a page.
    template <class Page, class Getter>
    static auto Each(const Page& page, Getter get) {
        std::vector<std::invoke_result_t<Getter, decltype(*page.begin())>> values;
        for (const auto& row : page) {
            values.push_back(std::invoke(get, row));
        }
        return values;
    }

    std::string File(std::string_view name) const { return site.Home().File(name); }

    testkit::CSite site{{.options = [](GKDB_SERVEROPTION& options) { options.enctype = GetParam(); }}};
    testkit::CSiteClient client{site};
};

inline std::string EncryptionName(const testing::TestParamInfo<std::int32_t>& info) {
    return info.param ? "Enciphered" : "Plain";
}

}  // namespace gk::sdk
