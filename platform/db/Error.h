#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace db {

// Error numbers of the original database engine that callers test; every other
// failure carries SQLite's primary result code.
enum ErrorNumber : int {
    // A full disk, numbered as every writer of the system reports it.
    DiskFull = 61,
    DuplicateKey = 3022,
    FileNotFound = 3024,
    InvalidPassword = 3031,
    TableNotFound = 3078,
    // A value longer than its field holds.
    FieldTooSmall = 3163,
    DatabaseExists = 3204,
    ItemNotFound = 3265,
    // A file from outside holding what no database of the system holds (a
    // view, a trigger, a virtual table).
    UnrecognizedFormat = 3343,
};

// number 0 means success.
struct [[nodiscard]] Error
{
    int number = 0;
    QString text;

    [[nodiscard]] bool ok() const { return number == 0; }
};

// A value or the error that prevented it.
template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    [[nodiscard]] bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const Error& error() const { return error_; }

    // Reading the value of a failed result is a programming error; it stops
    // the program in every build rather than reading an empty optional.
    [[nodiscard]] T& value() & { return held(); }
    [[nodiscard]] const T& value() const& { return held(); }
    [[nodiscard]] T&& value() && { return std::move(held()); }
    T& operator*() & { return held(); }
    const T& operator*() const& { return held(); }
    T* operator->() { return &held(); }
    const T* operator->() const { return &held(); }

private:
    T& held()
    {
        if (!value_)
            qFatal("db::Result read without a value: %s", qUtf8Printable(error_.text));
        return *value_;
    }
    const T& held() const
    {
        if (!value_)
            qFatal("db::Result read without a value: %s", qUtf8Printable(error_.text));
        return *value_;
    }

    std::optional<T> value_;
    Error error_;
};

} // namespace db
