/*
 * Converts vCard input to a CSV or XLSX table, and table input to vCard text. The kind of input
 * chooses the direction, and to_csv matters only for vCard input. The overloads share
 * vcard_to_table and table_to_vcard and differ in who detects the input and where the output goes:
 * into a returned ConvertOutput or to a write callback. Errors of any step are passed on
 * unchanged, and a conversion without contacts is an error too.
 */
#include "vcf_core/convert.hpp"

#include <vector>

#include "vcf_core/analysis.hpp"
#include "vcf_core/decode.hpp"
#include "vcf_core/excel.hpp"
#include "vcf_core/rows.hpp"
#include "vcf_core/table.hpp"
#include "vcf_core/vcf.hpp"

namespace vcf_core {

namespace {

// decoded is the text already held by the detected input, if any; it is moved on to read_vcf
// together with the raw bytes.
Result<ConvertOutput> vcard_to_table(std::string_view bytes, std::optional<std::string> decoded, bool to_csv) {
    auto contacts = read_vcf(bytes, std::move(decoded));
    if (!contacts) return std::unexpected(std::move(contacts.error()));
    if (contacts->empty()) return std::unexpected(CoreError::empty_result());
    auto output = to_csv ? contacts_to_csv(*contacts) : contacts_to_xlsx(*contacts);
    if (!output) return std::unexpected(std::move(output.error()));
    return ConvertOutput{std::move(*output), contacts->size()};
}

// The table's cards given to `writer`; the number of contacts.
Result<std::uint64_t> table_to_vcard(std::string_view file_name, std::string_view bytes, const ConvertOptions& options,
                                     const TableOptions& table_options, VcardWriter& writer) {
    auto table = read_table(file_name, bytes, table_options);
    if (!table) return std::unexpected(std::move(table.error()));
    // The first row holds the headings, so a table needs a second one to have a contact.
    if (table->rows.size() < 2) return std::unexpected(CoreError::empty_result());

    // A mapping the caller sent wins, even an empty one.
    const ColumnMapping& mapping = options.mapping ? *options.mapping : table->guessed_mapping;
    // kept must outlive rows, which refers to it when duplicates are excluded.
    std::vector<Row> kept;
    if (options.exclude_duplicates) {
        // The repeats are found before the rows are moved out. After the move table->rows must not
        // be read, but mapping may still refer to table->guessed_mapping, which stays in place.
        const std::set<std::uint64_t> repeats = exact_repeat_rows(table->rows, mapping);
        kept = rows_without_repeats(std::move(table->rows), repeats);
    }
    const std::vector<Row>& rows = options.exclude_duplicates ? kept : table->rows;

    // Each contact is written as soon as it is built: none is kept.
    if (writer.keeps_text()) writer.reserve_for(rows.size() - 1, mapped_cell_bytes(rows, mapping));
    const std::uint64_t count = for_each_contact(rows, mapping, [&](const Contact& c) { writer.add(c); });
    // Rows can be present and still give no contact.
    if (count == 0) return std::unexpected(CoreError::empty_result());
    return count;
}

}  // namespace

// Detects the input first, then hands it to the overload below, which never detects again.
Result<ConvertOutput> convert(std::string_view file_name, std::string_view bytes, const ConvertOptions& options,
                              const TableOptions& table_options, bool to_csv) {
    auto input = detect_input(file_name, bytes);
    if (!input) return std::unexpected(std::move(input.error()));
    return convert(file_name, bytes, std::move(*input), options, table_options, to_csv);
}

Result<ConvertOutput> convert(std::string_view file_name, std::string_view bytes, DetectedInput input,
                              const ConvertOptions& options, const TableOptions& table_options, bool to_csv) {
    // input is taken by value so that its text can be moved instead of copied.
    if (input.kind == InputKind::vcard) return vcard_to_table(bytes, std::move(input.text), to_csv);
    VcardWriter writer;
    auto count = table_to_vcard(file_name, bytes, options, table_options, writer);
    if (!count) return std::unexpected(std::move(count.error()));
    return ConvertOutput{writer.take_text(), *count};
}

Result<std::uint64_t> convert(std::string_view file_name, std::string_view bytes, DetectedInput input,
                              const ConvertOptions& options, const TableOptions& table_options, bool to_csv,
                              const std::function<void(std::string_view)>& write) {
    if (input.kind == InputKind::vcard) {
        auto output = vcard_to_table(bytes, std::move(input.text), to_csv);
        if (!output) return std::unexpected(std::move(output.error()));
        // A table is built whole and given to write in one call, unlike vCard text, which goes out
        // in pieces.
        write(output->bytes);
        return output->contact_count;
    }
    // Pieces small enough to stay in the cache: a large vCard text is never
    // held whole, nor its memory touched once only.
    constexpr std::size_t piece_bytes = 64 * 1024;
    VcardWriter writer(write, piece_bytes);
    auto count = table_to_vcard(file_name, bytes, options, table_options, writer);
    // Hands over what is left after the last full piece, so it must follow the last contact; on an
    // error it is not called.
    if (count) writer.flush();
    return count;
}

}  // namespace vcf_core
