// The check every workbook target makes: a result or a failure of the reader's kinds,
// never a crash; every row as wide as the first and every cell valid UTF-8 within the
// cell limit.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vcf_core/utf8.hpp"
#include "vcf_core/workbook.hpp"

// libgsf loses a few bytes on some malformed compound-file directories; that is its own.
// Its allocations go through GLib, which nothing else here uses, and the fast unwinder
// stops at GLib's frame, so both are named.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgsf-1.so\nleak:libglib-2.0.so\n"; }

inline void check_workbook(std::string_view bytes) {
    using namespace vcf_core;
    for (const std::uint64_t sheet : {0, 1}) {
        const auto read = read_spreadsheet(bytes, sheet);
        if (!read) {
            const ErrorKind kind = read.error().kind();
            if (kind != ErrorKind::ExcelRead && kind != ErrorKind::InvalidInput && kind != ErrorKind::TooManyRows)
                std::abort();
            continue;
        }
        if (read->rows.size() > limits::max_sheet_rows + 1) std::abort();
        for (const Row& row : read->rows) {
            if (row.size() != read->rows.front().size() || row.size() > limits::max_columns) std::abort();
            for (const std::string_view cell : row)
                if (!utf8::is_valid(cell) || utf8::length(cell) > limits::max_cell_chars) std::abort();
        }
        for (const std::string& name : read->sheets)
            if (!utf8::is_valid(name)) std::abort();
    }
}
