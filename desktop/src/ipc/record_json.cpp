/*
 * Writes the answer records as JSON text by appending to one string from start to end. Each
 * serialize function creates the string and passes it by reference through the writers of the
 * nested records, which add their part in place and return nothing. Member names and their order
 * are fixed by the calls here, so renaming a C++ field does not change what the page receives.
 */
#include "ipc/record_json.hpp"

#include "ipc/json_writer.hpp"

namespace zelvo::ipc {

namespace {

using namespace json_out;

// Every answer starts with room for a small record and grows as needed.
constexpr std::size_t initial_capacity = 128;

// Reserving changes the capacity and not the length, so the text still starts empty and the first
// '{' lands at position 0.
std::string buffer() {
    std::string out;
    out.reserve(initial_capacity);
    return out;
}

// Has the write(out, element) form that array calls, so that row lists can be written with it.
void write_number(std::string& out, std::uint64_t value) { number(out, value); }

void write_string(std::string& out, const std::string& text) { string(out, text); }

// Serves for a plain list and also as the element writer for a list of lists: rows {a,b} and {c}
// come out as [["a","b"],["c"]].
void write_strings(std::string& out, const std::vector<std::string>& texts) { array(out, texts, write_string); }

// Shared by the analysis preview, the duplicate groups and the vCard inspection, so a change to
// its members shows in all three. As in the other writers, exactly the first field passes true; a
// second true would drop a comma, and a missing one would put a comma right after the brace.
void write_contact_preview(std::string& out, const vcf_core::ContactPreview& preview) {
    out.push_back('{');
    field(out, "row_number", true);
    number(out, preview.row_number);
    field(out, "name");
    string(out, preview.name);
    field(out, "phone");
    string(out, preview.phone);
    field(out, "email");
    string(out, preview.email);
    field(out, "organization");
    string(out, preview.organization);
    out.push_back('}');
}

void write_warning(std::string& out, const vcf_core::Warning& warning) {
    out.push_back('{');
    field(out, "kind", true);
    // Kind and severity go out as the names vcf_core gives them, not as enum numbers, so the order
    // of the enumerators does not reach the page.
    string(out, vcf_core::warning_kind_name(warning.kind));
    field(out, "severity");
    string(out, vcf_core::severity_name(warning.severity));
    field(out, "count");
    number(out, warning.count);
    field(out, "example_rows");
    // The list is written as it stands and not compared with count. An empty list gives [] and the
    // member stays.
    array(out, warning.example_rows, write_number);
    out.push_back('}');
}

void write_analysis_report(std::string& out, const vcf_core::AnalysisReport& report) {
    out.push_back('{');
    field(out, "total_data_rows", true);
    number(out, report.total_data_rows);
    field(out, "contacts_found");
    number(out, report.contacts_found);
    field(out, "preview");
    array(out, report.preview, write_contact_preview);
    field(out, "warnings");
    array(out, report.warnings, write_warning);
    out.push_back('}');
}

void write_duplicate_group(std::string& out, const vcf_core::DuplicateGroup& group) {
    out.push_back('{');
    field(out, "reason", true);
    string(out, vcf_core::match_reason_name(group.reason));
    field(out, "value");
    string(out, group.value);
    field(out, "rows");
    // Rows and contacts are two separate arrays, and nothing here checks that they have the same
    // length or order.
    array(out, group.rows, write_number);
    field(out, "contacts");
    array(out, group.contacts, write_contact_preview);
    out.push_back('}');
}

void write_duplicate_report(std::string& out, const vcf_core::DuplicateReport& report) {
    out.push_back('{');
    field(out, "groups", true);
    array(out, report.groups, write_duplicate_group);
    field(out, "limited");
    boolean(out, report.limited);
    // The totals are copied from the report and not counted from the groups array above, so they
    // may differ from its length.
    field(out, "total_groups");
    number(out, report.total_groups);
    field(out, "total_duplicate_rows");
    number(out, report.total_duplicate_rows);
    field(out, "exact_repeats");
    number(out, report.exact_repeats);
    out.push_back('}');
}

void write_spreadsheet_inspection(std::string& out, const SpreadsheetInspection& inspection) {
    out.push_back('{');
    field(out, "has_header", true);
    boolean(out, inspection.has_header);
    field(out, "sheet");
    number(out, inspection.sheet);
    field(out, "sheets");
    write_strings(out, inspection.sheets);
    field(out, "headers");
    write_strings(out, inspection.headers);
    field(out, "preview_rows");
    // Each row is written at its own length; short rows are not padded to the number of headers.
    array(out, inspection.preview_rows, write_strings);
    field(out, "total_rows");
    number(out, inspection.total_rows);
    field(out, "guessed_mapping");
    mapping(out, inspection.guessed_mapping);
    out.push_back('}');
}

void write_vcf_inspection(std::string& out, const VcfInspection& inspection) {
    out.push_back('{');
    field(out, "total", true);
    number(out, inspection.total);
    field(out, "preview_contacts");
    array(out, inspection.preview_contacts, write_contact_preview);
    out.push_back('}');
}

// The value, or null when the part is absent.
template <class T, class Write>
void write_optional(std::string& out, const std::optional<T>& value, Write write) {
    // The caller has already written the member name, so something must follow it: leaving out the
    // null would make the JSON invalid.
    if (value) {
        write(out, *value);
    } else {
        out.append("null");
    }
}

}  // namespace

std::string serialize_save_result(const SaveResult& result) {
    std::string out = buffer();
    out.push_back('{');
    field(out, "saved_path", true);
    string(out, result.saved_path);
    field(out, "contact_count");
    number(out, result.contact_count);
    out.push_back('}');
    return out;
}

std::string serialize_analyze_response(const AnalyzeResponse& response) {
    std::string out = buffer();
    out.push_back('{');
    field(out, "analysis", true);
    // The nested writer supplies its own braces, so the outer object adds only the member name
    // before it.
    write_analysis_report(out, response.analysis);
    field(out, "duplicates");
    write_duplicate_report(out, response.duplicates);
    out.push_back('}');
    return out;
}

std::string serialize_inspect_response(const InspectResponse& response) {
    std::string out = buffer();
    out.push_back('{');
    field(out, "file_name", true);
    string(out, response.file_name);
    field(out, "direction");
    string(out, direction_name(response.direction));
    field(out, "suggested_name");
    string(out, response.suggested_name);
    field(out, "size_exceeds_advisory");
    boolean(out, response.size_exceeds_advisory);
    field(out, "spreadsheet");
    // Both parts are written independently, and the two members are present in the answer even
    // when one or both are null.
    write_optional(out, response.spreadsheet, write_spreadsheet_inspection);
    field(out, "vcf");
    write_optional(out, response.vcf, write_vcf_inspection);
    out.push_back('}');
    return out;
}

}  // namespace zelvo::ipc
