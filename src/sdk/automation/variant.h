#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/bytes.h"
#include "platform/ole_date.h"

namespace gk::sdk {

class CObject;
class Variant;

/// An array of values. `_NewEnum` gives one that holds the rows of the page.
using VariantArray = std::vector<Variant>;

using VariantBase =
    std::variant<std::monostate, std::int32_t, double, OleDate, std::string, std::shared_ptr<CObject>, Bytes,
                 std::vector<std::int8_t>, std::vector<std::int16_t>, std::vector<std::int32_t>, VariantArray>;

/// An argument or a result of a late-bound call. An empty one stands for a null text or an omitted argument.
///
/// A number is accepted for a date or a text, and a text that spells one for a number or a date. Arrays are never
/// converted.
class Variant : public VariantBase {
public:
    using VariantBase::VariantBase;

    bool Empty() const { return index() == 0; }

    /// Null when it holds another type.
    template <class T>
    const T* If() const {
        return std::get_if<T>(static_cast<const VariantBase*>(this));
    }
};

}  // namespace gk::sdk
