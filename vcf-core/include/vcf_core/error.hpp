// The core's one error type. Every fallible operation returns Result<T>.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

namespace vcf_core {

// Pairs an error kind with the one payload that kind needs, a text or a numeric limit, and carries
// it to callers in the error side of std::expected. Named factories build the error, and callers
// branch on the kind before reading the payload.
enum class ErrorKind : std::uint8_t {
    Io,
    Csv,
    ExcelRead,
    ExcelWrite,
    TooManyRows,
    TooManyContacts,
    VcfLineTooLong,
    UnsupportedFormat,
    EmptyResult,
    InvalidInput,
};

class CoreError {
public:
    static CoreError io(std::string description) { return {ErrorKind::Io, std::move(description)}; }
    static CoreError csv(std::string description) { return {ErrorKind::Csv, std::move(description)}; }
    static CoreError excel_read(std::string description) { return {ErrorKind::ExcelRead, std::move(description)}; }
    static CoreError excel_write(std::string description) { return {ErrorKind::ExcelWrite, std::move(description)}; }
    // The three limit errors leave the text empty: too_many_rows(10000) gives limit() 10000 and
    // text() "".
    static CoreError too_many_rows(std::uint64_t limit) { return {ErrorKind::TooManyRows, {}, limit}; }
    static CoreError too_many_contacts(std::uint64_t limit) { return {ErrorKind::TooManyContacts, {}, limit}; }
    static CoreError vcf_line_too_long(std::uint64_t limit) { return {ErrorKind::VcfLineTooLong, {}, limit}; }
    static CoreError unsupported_format(std::string extension) {
        return {ErrorKind::UnsupportedFormat, std::move(extension)};
    }
    static CoreError empty_result() { return {ErrorKind::EmptyResult, {}}; }
    static CoreError invalid_input(std::string reason) { return {ErrorKind::InvalidInput, std::move(reason)}; }

    ErrorKind kind() const { return kind_; }
    // The payload: a description, an extension or a reason (empty for limits).
    const std::string& text() const { return text_; }
    // Zero for the kinds whose factory takes no limit.
    std::uint64_t limit() const { return limit_; }

    std::string message() const;

    // Compares kind, text and limit, so two Io errors with different descriptions are unequal.
    bool operator==(const CoreError&) const = default;

private:
    // Private, so that new errors come from the factories and kind and payload stay matched.
    CoreError(ErrorKind kind, std::string text, std::uint64_t limit = 0)
        : kind_(kind), text_(std::move(text)), limit_(limit) {}

    ErrorKind kind_;
    std::string text_;
    std::uint64_t limit_;
};

// A failure is returned as std::unexpected(error), since a bare CoreError does not convert to the
// error side.
template <class T>
using Result = std::expected<T, CoreError>;

}  // namespace vcf_core
