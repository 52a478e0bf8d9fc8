// Any bytes through read_csv, which has no width bound of its own: rows with
// content only, every cell cleaned, or the row limit.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vcf_core/csv.hpp"
#include "vcf_core/unicode.hpp"
#include "vcf_core/utf8.hpp"

using namespace vcf_core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto rows = read_csv(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!rows) {
        if (rows.error().kind() != ErrorKind::TooManyRows) std::abort();
        return 0;
    }
    if (rows->size() > limits::max_csv_rows + 1) std::abort();
    for (const Row& row : *rows) {
        bool content = false;
        for (const std::string_view cell : row) {
            if (!utf8::is_valid(cell) || utf8::length(cell) > limits::max_cell_chars) std::abort();
            if (cell.find_first_of(std::string_view("\0\r", 2)) != std::string_view::npos) std::abort();
            if (trim(cell).size() != cell.size() && utf8::length(cell) < limits::max_cell_chars) std::abort();
            content = content || !cell.empty();
        }
        if (!content) std::abort();
    }
    return 0;
}
