// XLSB: BIFF12 records in the parts of a zip package.
#include "workbook/binary.hpp"
#include "workbook/formats.hpp"
#include "workbook/package.hpp"

namespace vcf_core {

namespace {

// read_xlsb_sheet tests for cells with the range from cell_rk to formula_error, so no other kind
// of record may be given a value inside it; cell_rich_string lies outside and is tested by itself.
enum Brt : std::uint32_t {
    row_header = 0x00,
    cell_rk = 0x02,
    cell_error = 0x03,
    cell_bool = 0x04,
    cell_real = 0x05,
    cell_st = 0x06,
    cell_isst = 0x07,
    formula_string = 0x08,
    formula_number = 0x09,
    formula_bool = 0x0A,
    formula_error = 0x0B,
    sst_item = 0x13,
    cell_rich_string = 0x3E,
    begin_book = 0x83,
    bundle_sheet = 0x9C,
    begin_sheet_data = 0x91,
    end_sheet_data = 0x92,
};

struct Record {
    std::uint32_t type;
    std::string_view data;
};

// Records: a type of one or two bytes and a size of up to four, seven bits a byte.
class Records {
public:
    explicit Records(std::string_view part) : part_(part) {}

    bool next(Record& record) {
        // Stopping exactly at the end of the part is a normal finish. A header or body cut off
        // there is damage, kept in `damaged_` for the caller to ask about after its loop.
        if (pos_ >= part_.size()) return false;
        std::uint32_t type = 0, size = 0;
        if (!varint(type, 2) || !varint(size, 4) || size > part_.size() - pos_) {
            damaged_ = true;
            return false;
        }
        record = {type, part_.substr(pos_, size)};
        pos_ += size;
        return true;
    }
    bool damaged() const { return damaged_; }

private:
    // The low seven bits come first, and the high bit says that another byte follows: 0x90 0x03 is
    // 16 + 3 * 128 = 400. Bits are OR-ed in, so `out` must start at zero. More than `most` bytes,
    // or the end of the part, is a failure.
    bool varint(std::uint32_t& out, int most) {
        for (int i = 0; i < most; ++i) {
            if (pos_ >= part_.size()) return false;
            const auto byte = static_cast<unsigned char>(part_[pos_++]);
            out |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
            if (!(byte & 0x80)) return true;
        }
        return false;
    }

    std::string_view part_;
    std::size_t pos_ = 0;
    bool damaged_ = false;
};

// An XLWideString at `at`: a count of UTF-16 units, then the units. `at` moves past it.
bool wide_string(std::string_view data, std::size_t& at, std::string& out) {
    if (at + 4 > data.size()) return false;
    const std::uint32_t units = le32(data, at);
    if (units == 0xFFFFFFFFu) {  // the nullable form's null
        at += 4;
        return true;
    }
    // Halving the room instead of doubling the count avoids a 32-bit wrap: with 8 bytes behind the
    // count, 4 units fit.
    if (units > (data.size() - at - 4) / 2) return false;
    append_utf16le(data.substr(at + 4, std::size_t{units} * 2), out);
    at += 4 + std::size_t{units} * 2;
    return true;
}

// A RichStr: a flags byte, then the text; its runs are formatting only.
bool rich_string(std::string_view data, std::size_t at, std::string& out) {
    // `at` is a copy here, so the caller's position stays put.
    ++at;
    return at <= data.size() && wide_string(data, at, out);
}

Result<void> load_shared_strings(PackageBook& book) {
    StringTable& out = book.strings;
    if (book.shared_strings.empty() || out.size() > 0) return {};
    auto part = book.zip.read(book.shared_strings);
    if (!part) return std::unexpected(part.error());
    // Items are pushed in file order, as cells name them by position. The table copies each text,
    // so it needs nothing of `part` afterwards.
    Records records(*part);
    // The declared counts are not trusted: the items decide the memory.
    std::string text;  // one room for every string
    for (Record record; records.next(record);) {
        if (record.type != sst_item) continue;
        text.clear();
        if (!rich_string(record.data, 0, text) || !out.push(text))
            return std::unexpected(CoreError::excel_read("malformed shared string"));
    }
    if (records.damaged()) return std::unexpected(CoreError::excel_read("malformed shared strings"));
    return {};
}

}  // namespace

// Lists the sheets from the workbook part; their cells are read later by read_xlsb_sheet. The
// first record must open a workbook, or the part is refused.
std::optional<XlsbBook> open_xlsb(ZipArchive& zip) {
    const auto workbook = read_workbook_part(zip, "xl/workbook.bin");
    if (!workbook) return std::nullopt;
    std::vector<std::string> sheets, parts;
    Records records(workbook->content);
    Record record;
    if (!records.next(record) || record.type != begin_book) return std::nullopt;
    while (records.next(record)) {
        if (record.type != bundle_sheet) continue;
        std::size_t at = 8;  // past the hidden state and the tab id
        std::string id, name;
        if (!wide_string(record.data, at, id) || !wide_string(record.data, at, name)) return std::nullopt;
        // Both lists grow together, so one index gives a sheet's name and its part, which
        // sheet_part looks up by the relationship id.
        sheets.push_back(std::move(name));
        parts.push_back(sheet_part(workbook->relationships, id));
    }
    if (records.damaged()) return std::nullopt;
    return XlsbBook{package_book(zip, *workbook, std::move(sheets), std::move(parts))};
}

// Puts one sheet's cells into the grid. Cells already put stay there when a later record fails,
// and the book must outlive the grid's rows(), as shared texts are views into its string table.
Result<void> read_xlsb_sheet(XlsbBook& book, std::size_t index, SheetGrid& grid) {
    auto part = read_sheet_part(book, index, load_shared_strings);
    if (!part) return std::unexpected(part.error());
    if (!*part) return {};  // a chart sheet
    const std::string& name = book.parts[index];
    const StringTable& strings = book.strings;
    auto damaged = [&](std::string what) { return std::unexpected(CoreError::excel_read(what + " in " + name)); };

    Records records(**part);
    bool in_data = false;
    // Cell records carry just their column; the row comes from the last row header and holds until
    // the next one.
    std::uint64_t row = 0;
    for (Record record; records.next(record);) {
        const std::string_view data = record.data;
        if (record.type == begin_sheet_data) in_data = true;
        if (record.type == end_sheet_data) in_data = false;
        if (!in_data) continue;
        if (record.type == row_header) {
            // Rows count from 0, so 1,048,575 is the last one accepted.
            if (data.size() < 4 || le32(data, 0) >= max_sheet_row) return damaged("invalid row header");
            row = le32(data, 0);
            continue;
        }
        const bool is_cell = (record.type >= cell_rk && record.type <= formula_error) ||
                             record.type == cell_rich_string;
        if (!is_cell) continue;
        // Column and style take 8 bytes, and a cell with a value has at least one more. This test
        // covers the truth value in byte 8; wider values test their own size.
        if (data.size() < 9) return damaged("short cell record");
        const std::uint32_t col = le32(data, 0);
        if (col >= max_sheet_col) return damaged("invalid column");
        switch (record.type) {
        case cell_rk:
            if (data.size() < 12) return damaged("short RK cell");
            grid.put(row, col, rk_value(le32(data, 8)));
            break;
        case cell_error:
        case formula_error: grid.put(row, col, CellError{}); break;
        case cell_bool:
        case formula_bool: grid.put(row, col, data[8] != 0); break;
        case cell_real:
        case formula_number:
            if (data.size() < 16) return damaged("short number cell");
            grid.put(row, col, le_double(data, 8));
            break;
        case cell_st:
        case formula_string: {
            // The text starts after column and style; a formula's own bytes behind it are not
            // read.
            std::size_t at = 8;
            std::string text;
            if (!wide_string(data, at, text)) return damaged("malformed text cell");
            grid.put(row, col, std::move(text));
            break;
        }
        case cell_rich_string: {
            std::string text;
            if (!rich_string(data, 8, text)) return damaged("malformed rich text cell");
            grid.put(row, col, std::move(text));
            break;
        }
        case cell_isst: {
            if (data.size() < 12) return damaged("short shared string cell");
            const std::uint32_t at = le32(data, 8);
            // StringTable does not check its index, so this must come before the lookup.
            if (at >= strings.size()) return damaged("shared string index out of range");
            grid.put_shared(row, col, strings[at]);
            break;
        }
        default: break;
        }
    }
    if (records.damaged()) return damaged("truncated records");
    return {};
}

}  // namespace vcf_core
