#pragma once

#include <array>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "protocol/terminal_records.h"
#include "sdk/automation/conversions.h"
#include "sdk/automation/type_info.h"
#include "sdk/row.h"
#include "sdk/text_argument.h"

// Makes the entries of a member table from typed members: `Get`, `PutOnly`, `Property`, `Method` and `Cell`. The types
// of the parameters and of the result say how each is converted.

namespace gk::sdk {
namespace binding {

/// Owns what a `TextArgument` points to.
struct NullableText {
    std::optional<std::string> text;

    operator TextArgument() const { return text ? TextArgument(*text) : TextArgument(); }
};

/// What holds the value of a parameter during the call.
template <class Parameter>
struct Storage {
    using Type = std::remove_reference_t<Parameter>;
};
template <>
struct Storage<TextArgument> {
    using Type = NullableText;
};
template <class Element>
struct Storage<std::span<const Element>> {
    using Type = std::vector<Element>;
};

template <class T>
concept Number = std::is_integral_v<T> || std::is_enum_v<T>;

template <class T, class Value>
bool Assign(T& target, const std::optional<Value>& value) {
    if (value) target = static_cast<T>(*value);
    return value.has_value();
}

/// Each is false when the argument cannot be converted.
template <Number T>
bool Load(const Variant& argument, T& value) {
    const std::optional<std::int32_t> number = ToNumber(argument);
    return Assign(value, number) && (std::is_same_v<T, bool> || static_cast<std::int32_t>(value) == *number);
}
inline bool Load(const Variant& argument, double& value) {
    return Assign(value, ToDouble(argument));
}
inline bool Load(const Variant& argument, OleDate& value) {
    return Assign(value, ToDate(argument));
}
inline bool Load(const Variant& argument, NullableText& value) {
    value.text = ToText(argument);
    return value.text || argument.Empty();
}

/// An array of another type arrives as an empty one, and the member treats it as too short.
template <class Element>
bool Load(const Variant& argument, std::vector<Element>& values) {
    if constexpr (std::is_same_v<Element, std::uint8_t>) {
        Assign(values, ToBytes(argument));
    } else if constexpr (std::is_integral_v<Element>) {
        if (const auto* array = argument.If<std::vector<Element>>()) values = *array;
    } else if (const auto* bytes = argument.If<Bytes>()) {
        while (const auto record = ReadRecord<Element>(*bytes, values.size() * sizeof(Element))) {
            values.push_back(*record);
        }
    }
    return true;
}

template <class T>
void Store(Variant& result, T value) {
    if constexpr (Number<T>) {
        result = static_cast<std::int32_t>(value);
    } else {
        result = std::move(value);
    }
}
inline void Store(Variant& result, std::string_view text) {
    result = std::string(text);
}
inline void Store(Variant& result, const std::vector<GKCustomMenuItem>& items) {
    result = JoinRecords(std::span(items));
}
inline void Store(Variant& result, const std::vector<std::shared_ptr<CObject>>& objects) {
    result = VariantArray(objects.begin(), objects.end());
}
template <class Object>
void Store(Variant& result, std::shared_ptr<Object> object) {
    if (object) result = std::shared_ptr<CObject>(std::move(object));
}
template <class Element, std::size_t N>
void Store(Variant& result, const std::array<Element, N>& array) {
    result = std::vector<Element>(array.begin(), array.end());
}
template <class T>
void Store(Variant& result, std::optional<T> value) {
    if (value) Store(result, std::move(*value));
}

/// The thunk of a member, or of a function that takes the object first.
template <class Object, class Result, class... Parameters>
struct Signature {
    /// A method's result is its outcome, which a late-bound caller reads from `ErrorCode`.
    template <auto Function, bool kIsMethod>
    static HResult Thunk(CObject& object, std::span<Variant> arguments, Variant& result) {
        return Call<Function, kIsMethod>(static_cast<Object&>(object), arguments, result,
                                         std::index_sequence_for<Parameters...>());
    }

    template <auto Function, bool kIsMethod, std::size_t... I>
    static HResult Call(Object& object, [[maybe_unused]] std::span<Variant> arguments, Variant& result,
                        std::index_sequence<I...>) {
        [[maybe_unused]] std::tuple<typename Storage<Parameters>::Type...> values;
        if (!((std::is_reference_v<Parameters> || I >= arguments.size() || Load(arguments[I], std::get<I>(values))) &&
              ...)) {
            return HResult::TypeMismatch;
        }

        const auto call = [&] { return std::invoke(Function, object, std::get<I>(values)...); };
        if constexpr (std::is_void_v<Result>) {
            call();
        } else if constexpr (!kIsMethod) {
            Store(result, call());
        } else if (call() == kOk) {
            (WriteBack<Parameters>(arguments, I, std::get<I>(values)), ...);
        }
        return HResult::Ok;
    }

    template <class Parameter, class Value>
    static void WriteBack(std::span<Variant> arguments, std::size_t place, const Value& value) {
        if constexpr (std::is_reference_v<Parameter>) Store(arguments[place], value);
    }

    static constexpr std::size_t kParameterCount = sizeof...(Parameters);
};

template <class Object, class Result, class... Parameters>
Signature<Object, Result, Parameters...> SignatureOf(Result (Object::*)(Parameters...));
template <class Object, class Result, class... Parameters>
Signature<Object, Result, Parameters...> SignatureOf(Result (Object::*)(Parameters...) const);
template <class Object, class Result, class... Parameters>
Signature<Object, Result, Parameters...> SignatureOf(Result (*)(Object&, Parameters...));

template <auto Function, bool kIsMethod = false>
constexpr Accessor Bind() {
    using Deduced = decltype(SignatureOf(Function));
    return {&Deduced::template Thunk<Function, kIsMethod>, Deduced::kParameterCount};
}

template <auto Getter, Column kColumn>
HResult ReadCell(CObject& row, std::span<Variant> arguments, Variant& result) {
    return static_cast<CRow&>(row).Answers(kColumn) ? Bind<Getter>().thunk(row, arguments, result) : HResult::Ok;
}

}  // namespace binding

template <auto Getter>
inline constexpr Accessors Get{.get = binding::Bind<Getter>()};

template <auto Putter>
inline constexpr Accessors PutOnly{.put = binding::Bind<Putter>()};

template <auto Getter, auto Putter>
inline constexpr Accessors Property{.get = binding::Bind<Getter>(), .put = binding::Bind<Putter>()};

template <auto Function>
inline constexpr Accessors Method{.method = binding::Bind<Function, true>()};

/// A row's property that gives no value where the layout says so.
template <auto Getter, Column kColumn>
inline constexpr Accessors Cell{.get = {binding::ReadCell<Getter, kColumn>}};

/// A property that succeeds and never gives a value.
inline constexpr Accessors kNoValue{.get = {[](CObject&, std::span<Variant>, Variant&) { return HResult::Ok; }}};

inline constexpr MemberTraits kLastIsOptional{.lastIsOptional = true};
inline constexpr MemberTraits kFalseOnFailure{.falseOnFailure = true};

}  // namespace gk::sdk
