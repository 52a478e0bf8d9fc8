// Arbitrary bytes as a CSV file and as text of unknown kind: decoding gives
// valid UTF-8, and a table keeps its shape (row 0 as wide as any row, the
// mapping inside it) or fails with one of the table's own errors.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vcf_core/decode.hpp"
#include "vcf_core/table.hpp"
#include "vcf_core/utf8.hpp"

using namespace vcf_core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!utf8::is_valid(decode_text(bytes))) std::abort();
    (void)detect_input_kind("input", bytes);

    TableOptions options;
    if (size > 0 && data[0] % 3 != 0) options.has_header = data[0] % 3 == 1;
    const auto table = read_table("input.csv", bytes, options);
    if (!table) {
        const ErrorKind kind = table.error().kind();
        if (kind != ErrorKind::EmptyResult && kind != ErrorKind::InvalidInput && kind != ErrorKind::TooManyRows)
            std::abort();
        return 0;
    }
    if (table->rows.empty() || table->rows.size() > limits::max_csv_rows + 1) std::abort();
    const std::size_t width = table->rows[0].size();
    if (width > limits::max_columns) std::abort();
    for (const Row& row : table->rows) {
        if (row.size() > width) std::abort();
        for (const std::string_view cell : row)
            if (!utf8::is_valid(cell) || utf8::length(cell) > limits::max_cell_chars) std::abort();
    }
    for (const auto& [column, kind] : table->guessed_mapping)
        if (column >= width) std::abort();
    return 0;
}
