#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "server/console_port/request.h"

// Handlers for the requests that are one call of the database module or the terminal link. The types of the call's
// parameters say what the request carries and what its reply does.

namespace gk::server::console_port {

/// The rows that a list request asks for.
struct Window {
    std::int32_t first = 0;
    std::int32_t count = 0;

    static Window Read(Request& request) {
        return {.first = request.arguments.ReadSigned(), .count = request.arguments.ReadSigned()};
    }
};

struct ListSource {
    std::size_t rowSize = 0;  ///< 0 for a list type that is not served.

    /// Whether fetching changes the rows. None may then be fetched that is not sent.
    bool marksRows = false;

    /// Copies the rows of the window, for which `rows` has room, and says how many there were.
    std::function<ResultCode(Window window, void* rows, std::int32_t* fetched)> fetch;

    /// May change each row on its way out.
    std::function<void(MutableByteSpan row)> amend;
};

/// Refuses a window that holds more rows than one message can carry, whatever its count says.
ResultCode AnswerRows(Request& request, Window window, const ListSource& source);

/// Calls `change` with the record that the bytes of a row hold.
template <class Row, class Change>
void AmendRow(MutableByteSpan bytes, Change change) {
    auto row = ReadPaddedRecord<Row>(bytes);
    change(row);
    std::ranges::copy(AsBytes(row), bytes.begin());
}

/// `GKSERVER_ERROR_NOUSER` unless the user exists. Asked inside a transaction that has written, the answer holds until
/// the transaction ends, as no other writer can delete him meanwhile.
ResultCode UserExists(const Request& request, const char* userId);

/// Whether a write would succeed, which is then rolled back. A change that a terminal must accept first is tried before
/// the command and made after it, so that no other writer waits for the terminal.
ResultCode TryWrite(Request& request, const std::function<ResultCode(std::int32_t commit)>& write);

namespace generic {

/// Reads the argument for a parameter of type `T`, and keeps it alive during the call.
template <class T>
struct Argument {
    explicit Argument(Request& request) {
        if constexpr (std::is_integral_v<T>) {
            value = request.arguments.ReadSigned();
        } else {
            value = request.arguments.ReadPadded<T>();
        }
    }
    T Get() const { return value; }
    T value;
};

template <class T>
struct Argument<const T*> : Argument<T> {
    using Argument<T>::Argument;
    const T* Get() const { return &this->value; }
};

template <>
struct Argument<const char*> {
    explicit Argument(Request& request) : value(request.ReadString()) {}
    const char* Get() const { return value.c_str(); }
    std::string value;
};

template <class Output>
ResultCode Answer(Request& request, msg::NetDataType numberType, const std::function<ResultCode(Output*)>& get) {
    Output output{};
    const ResultCode result = get(&output);
    if (result != kOk) return result;
    if constexpr (std::is_integral_v<Output>) {
        request.payload.Add(numberType, output);
    } else {
        request.payload.AddRecord(output);
    }
    return kOk;
}

template <class Key, class Output>
ResultCode Get(Request& request, msg::NetDataType numberType,
               ResultCode (*get)(db::GKDB_HANDLE, Key, Output*, db::GKDB_ERRORINFO*)) {
    const Argument<Key> key(request);
    return Answer<Output>(request, numberType,
                          [&](Output* output) { return get(request.Db(), key.Get(), output, nullptr); });
}

template <class Output>
ResultCode Get(Request& request, msg::NetDataType numberType,
               ResultCode (*get)(db::GKDB_HANDLE, Output*, db::GKDB_ERRORINFO*)) {
    return Answer<Output>(request, numberType, [&](Output* output) { return get(request.Db(), output, nullptr); });
}

template <class Output>
ResultCode Get(Request& request, msg::NetDataType numberType, ResultCode (*get)(NodeId, Output*)) {
    return Answer<Output>(request, numberType, [&](Output* output) { return get(request.PeekNode(), output); });
}

template <class First>
ResultCode Put(Request& request, ResultCode (*write)(db::GKDB_HANDLE, First, db::GKDB_ERRORINFO*, std::int32_t)) {
    return write(request.Db(), Argument<First>(request).Get(), nullptr, db::kCommit);
}

template <class First, class Second>
ResultCode Put(Request& request,
               ResultCode (*write)(db::GKDB_HANDLE, First, Second, db::GKDB_ERRORINFO*, std::int32_t)) {
    const Argument<First> first(request);
    const Argument<Second> second(request);
    return write(request.Db(), first.Get(), second.Get(), nullptr, db::kCommit);
}

template <class Value>
ResultCode Put(Request& request, ResultCode (*send)(NodeId, Value)) {
    const NodeId node = request.arguments.ReadSigned();
    return send(node, Argument<Value>(request).Get());
}

template <class Query, class Row>
ResultCode List(Request& request, ResultCode (*list)(db::GKDB_HANDLE, const Query*, std::int32_t, std::int32_t, Row*,
                                                     std::int32_t*, db::GKDB_ERRORINFO*)) {
    const auto query = request.arguments.ReadPadded<Query>();
    const auto fetch = [&](Window window, void* rows, std::int32_t* fetched) {
        return list(request.Db(), &query, window.first, window.count, static_cast<Row*>(rows), fetched, nullptr);
    };
    const bool served = query.listtype == 0 || std::is_same_v<Row, GKDB_PRIVLISTROW>;  // That list has no types.
    return AnswerRows(request, Window::Read(request), {.rowSize = served ? sizeof(Row) : 0, .fetch = fetch});
}

}  // namespace generic

/// Answers a record or a count from the database, or a record from a terminal.
template <auto Function, msg::NetDataType NumberType = msg::NetDataType::Long>
ResultCode Get(Request& request) {
    return generic::Get(request, NumberType, Function);
}

/// Writes to the database and commits, or sends a terminal one value.
template <auto Function>
ResultCode Put(Request& request) {
    return generic::Put(request, Function);
}

/// Answers a window of a list that has one kind of row.
template <auto Function>
ResultCode List(Request& request) {
    return generic::List(request, Function);
}

}  // namespace gk::server::console_port
