/*
 * Builds the readable message for an error from its kind and, depending on the kind, its text or
 * its limit.
 */
#include "vcf_core/error.hpp"

#include <string_view>

namespace vcf_core {

std::string CoreError::message() const {
    // Joins the parts into a new string of the exact size, so no view outlives the call.
    auto with = [](std::string_view head, std::string_view payload, std::string_view tail = {}) {
        std::string out;
        out.reserve(head.size() + payload.size() + tail.size());
        out.append(head).append(payload).append(tail);
        return out;
    };
    // Used by the three limit errors: a limit_ of 1000 gives "too many rows (maximum 1000)".
    const std::string number = std::to_string(limit_);
    switch (kind_) {
    case ErrorKind::Io: return with("I/O error: ", text_);
    case ErrorKind::Csv: return with("CSV error: ", text_);
    case ErrorKind::ExcelRead: return with("Excel read error: ", text_);
    case ErrorKind::ExcelWrite: return with("Excel write error: ", text_);
    case ErrorKind::TooManyRows: return with("too many rows (maximum ", number, ")");
    case ErrorKind::TooManyContacts: return with("too many contacts (maximum ", number, ")");
    case ErrorKind::VcfLineTooLong: return with("VCF line too long (maximum ", number, " characters)");
    case ErrorKind::UnsupportedFormat: return with("unsupported format: ", text_);
    case ErrorKind::EmptyResult: return "conversion produced an empty result";
    case ErrorKind::InvalidInput: return with("invalid input: ", text_);
    }
    // Reached only by a kind_ that no case names; the message is then empty.
    return {};
}

}  // namespace vcf_core
