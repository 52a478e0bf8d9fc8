// XLS: BIFF8 (and BIFF5/7) records in the Workbook stream of a compound file.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>
#include <unicode/ucnv.h>

#include <mutex>

#include "workbook/binary.hpp"
#include "workbook/formats.hpp"

namespace vcf_core {

namespace {

enum Record : std::uint16_t {
    bof = 0x0809,
    eof = 0x000A,
    filepass = 0x002F,
    codepage_record = 0x0042,
    boundsheet = 0x0085,
    sst = 0x00FC,
    continue_record = 0x003C,
    labelsst = 0x00FD,
    label = 0x0204,
    rstring = 0x00D6,
    rk = 0x027E,
    mulrk = 0x00BD,
    number = 0x0203,
    boolerr = 0x0205,
    formula = 0x0006,
    string_record = 0x0207,
};

void append_units(std::string_view bytes, bool wide, std::string& out) {
    if (wide) append_utf16le(bytes, out);
    else append_latin1(bytes, out);
}

// One record with the CONTINUE records after it: strings may run across them.
class Segments {
public:
    void add(std::string_view part) { parts_.push_back(part); }

    bool at_end() { return !settle(); }
    bool read(std::size_t count, std::string& out) {  // raw bytes, continuing silently
        while (count > 0) {
            if (!settle()) return false;
            const std::size_t n = std::min(count, parts_[part_].size() - pos_);
            out.append(parts_[part_].substr(pos_, n));
            pos_ += n;
            count -= n;
        }
        return true;
    }
    template <std::size_t count>
    bool read(char (&out)[count]) {  // a field's bytes, continuing silently
        for (std::size_t done = 0; done < count;) {
            if (!settle()) return false;
            const std::size_t n = std::min(count - done, parts_[part_].size() - pos_);
            parts_[part_].copy(out + done, n, pos_);
            pos_ += n;
            done += n;
        }
        return true;
    }
    bool skip(std::size_t count) {
        while (count > 0) {
            if (!settle()) return false;
            const std::size_t n = std::min(count, parts_[part_].size() - pos_);
            pos_ += n;
            count -= n;
        }
        return true;
    }
    bool u8(unsigned& out) {
        char byte[1];
        if (!read(byte)) return false;
        out = static_cast<unsigned char>(byte[0]);
        return true;
    }
    bool u16(std::uint32_t& out) {
        char bytes[2];
        if (!read(bytes)) return false;
        out = le16(std::string_view(bytes, 2), 0);
        return true;
    }
    bool u32(std::uint32_t& out) {
        char bytes[4];
        if (!read(bytes)) return false;
        out = le32(std::string_view(bytes, 4), 0);
        return true;
    }
    // `count` characters; where they run into the next record it starts with a fresh flags byte.
    // Writers cut at any 2-byte unit, inside a surrogate pair too: the pieces are joined as
    // UTF-16 units (8-bit ones widened) and decoded once.
    bool characters(std::size_t count, bool wide, std::string& out) {
        // Take five characters, wide, with 6 bytes left in the first part: three units go to
        // `units`. The next part opens with flags 0, so its two bytes are widened to two units,
        // and all 10 bytes are decoded together. A count of zero takes nothing, not even a flags
        // byte.
        std::string units;  // UTF-16LE, only when the text runs on
        while (count > 0) {
            // Tested here and not through settle(), which would step over the boundary without
            // taking the flags byte, and that byte would then be read as text.
            if (part_ < parts_.size() && pos_ == parts_[part_].size()) {
                ++part_, pos_ = 0;
                if (part_ >= parts_.size() || parts_[part_].empty()) return false;
                wide = parts_[part_][pos_++] & 1;
            }
            if (part_ >= parts_.size()) return false;
            const std::string_view here = parts_[part_].substr(pos_);
            const std::size_t unit = wide ? 2 : 1;
            const std::size_t n = std::min(count, here.size() / unit);
            // Less than one unit is left, as when a wide text has a single byte before the cut.
            // Going on with `n` at zero would loop for ever.
            if (n == 0) return false;
            const std::string_view piece = here.substr(0, n * unit);
            pos_ += n * unit;
            count -= n;
            if (count == 0 && units.empty()) {
                append_units(piece, wide, out);  // all in one record, the usual case
                break;
            }
            if (wide) {
                units += piece;
            } else {
                for (const char c : piece) units += {c, '\0'};
            }
        }
        if (!units.empty()) append_utf16le(units, out);
        return true;
    }

private:
    // Runs before a read or an end test, not after a read. That leaves `pos_` at the end of a part
    // once its last byte is taken, which is how characters() sees that the text crosses into the
    // next record.
    bool settle() {
        while (part_ < parts_.size() && pos_ == parts_[part_].size()) ++part_, pos_ = 0;
        return part_ < parts_.size();
    }

    std::vector<std::string_view> parts_;
    std::size_t part_ = 0;
    std::size_t pos_ = 0;
};

// An XLUnicodeRichExtendedString, as the shared strings hold them.
bool unicode_string(Segments& in, std::string& out) {
    // The sizes of the formatting runs and of the extra block stand before the text, their bytes
    // after it. They must be skipped though unused, or the next shared string would start inside
    // them: 2 runs and 10 extra bytes make 18 to skip.
    std::uint32_t count = 0, runs = 0, ext = 0;
    unsigned flags = 0;
    if (!in.u16(count) || !in.u8(flags)) return false;
    if ((flags & 0x08) && !in.u16(runs)) return false;
    if ((flags & 0x04) && !in.u32(ext)) return false;
    return in.characters(count, flags & 1, out) && in.skip(std::size_t{runs} * 4 + ext);
}

// A ShortXLUnicodeString (sheet names): one length byte, one flags byte.
bool short_unicode_string(std::string_view data, std::string& out) {
    if (data.size() < 2) return false;
    const std::size_t count = static_cast<unsigned char>(data[0]);
    const bool wide = data[1] & 1;
    if (2 + count * (wide ? 2 : 1) > data.size()) return false;
    append_units(data.substr(2, count * (wide ? 2 : 1)), wide, out);
    return true;
}

// 8-bit text of BIFF5 in the workbook's code page.
std::string codepage_text(std::string_view bytes, std::uint16_t codepage) {
    std::string out;
    bool ascii = true;
    for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(bytes);
    const std::string name = codepage == 10000 || codepage == 32768 ? "macintosh"
                                                                    : "windows-" + std::to_string(codepage);
    UErrorCode status = U_ZERO_ERROR;
    // One byte of input becomes at most three bytes of UTF-8, and one more leaves room for the
    // closing zero: 100 bytes get 301.
    out.resize(bytes.size() * 3 + 1);
    const int32_t written = ucnv_convert("UTF-8", name.c_str(), out.data(), static_cast<int32_t>(out.size()),
                                         bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) {
        // The buffer was sized for the converter, so it must be emptied before the fallback
        // appends to it.
        out.clear();
        append_units(bytes, false, out);  // unknown code page: Latin-1
        return out;
    }
    out.resize(static_cast<std::size_t>(written));
    return out;
}

struct RecordView {
    std::uint16_t type;
    std::string_view data;
};

// Walks the records of the stream from `pos`.
class RecordReader {
public:
    RecordReader(std::string_view stream, std::size_t pos) : stream_(stream), pos_(pos) {}
    // False at the end of the stream; `damaged` then tells whether it ended inside a record.
    bool next(RecordView& record) {
        // A header is a 16-bit type and a 16-bit length. Stopping exactly at the end is a normal
        // finish; with 1 to 3 bytes left over, or a body longer than the rest of the stream, the
        // record is cut off. On false `record` is left as it was.
        if (pos_ + 4 > stream_.size()) {
            damaged_ = pos_ != stream_.size();
            return false;
        }
        const std::uint16_t length = le16(stream_, pos_ + 2);
        if (pos_ + 4 + length > stream_.size()) {
            damaged_ = true;
            return false;
        }
        record = {le16(stream_, pos_), stream_.substr(pos_ + 4, length)};
        pos_ += 4 + length;
        return true;
    }
    bool peek_continue() const { return pos_ + 4 <= stream_.size() && le16(stream_, pos_) == continue_record; }
    bool damaged() const { return damaged_; }

private:
    std::string_view stream_;
    std::size_t pos_;
    bool damaged_ = false;
};

// Advances the caller's reader past the CONTINUE records, so its next() yields the record after
// the whole text. A CONTINUE cut off by the end of the stream just ends the loop here; the caller
// learns of it from damaged().
Segments with_continues(const RecordView& first, RecordReader& records) {
    Segments segments;
    segments.add(first.data);
    RecordView next;
    while (records.peek_continue() && records.next(next)) segments.add(next.data);
    return segments;
}

void ensure_gsf() {
    // libgsf registers its types lazily without a lock; register them once, before any use.
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        (void)gsf_input_memory_get_type();
        (void)gsf_infile_msole_get_type();
    });
}

template <class T>
struct Unref {
    void operator()(T* object) const { g_object_unref(object); }
};

// The Workbook (BIFF8) or Book (BIFF5) stream of the compound file.
std::optional<std::string> workbook_stream(std::string_view bytes) {
    ensure_gsf();
    // FALSE leaves the bytes with the caller: libgsf reads them in place, and the input and file
    // objects are gone when this function returns its own copy of the stream.
    std::unique_ptr<GsfInput, Unref<GsfInput>> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                                                          static_cast<gsf_off_t>(bytes.size()), FALSE));
    if (!input) return std::nullopt;
    GError* error = nullptr;
    std::unique_ptr<GsfInfile, Unref<GsfInfile>> ole(gsf_infile_msole_new(input.get(), &error));
    if (error) g_error_free(error);
    if (!ole) return std::nullopt;
    // The name is the outer loop, so in a file with both streams Workbook wins wherever it stands
    // in the directory. The comparison ignores ASCII case.
    for (const char* name : {"Workbook", "Book"}) {
        for (int i = 0; i < gsf_infile_num_children(ole.get()); ++i) {
            const char* child = gsf_infile_name_by_index(ole.get(), i);
            if (!child || g_ascii_strcasecmp(child, name) != 0) continue;
            std::unique_ptr<GsfInput, Unref<GsfInput>> stream(gsf_infile_child_by_index(ole.get(), i));
            if (!stream) return std::nullopt;
            // A stream cannot hold more than the file: a larger size is damage, not something to allocate.
            const gsf_off_t size = gsf_input_size(stream.get());
            if (size < 0 || static_cast<std::uint64_t>(size) > bytes.size()) return std::nullopt;
            std::string out;
            bool read = true;
            // Reads straight into the string without zeroing it first. The callback has to return
            // a length even when the read fails, so `read` carries the failure out and the string
            // is then discarded.
            out.resize_and_overwrite(static_cast<std::size_t>(size), [&](char* data, std::size_t n) {
                read = n == 0 || gsf_input_read(stream.get(), n, reinterpret_cast<guint8*>(data));
                return n;
            });
            if (!read) return std::nullopt;
            return out;
        }
    }
    return std::nullopt;
}

// Takes in the SST record and its CONTINUEs. Strings are pushed in file order because LABELSST
// cells name them by position. Fewer strings than declared are accepted when the data ends between
// two of them; a string cut off inside is a failure.
bool read_shared_strings(const RecordView& record, RecordReader& records, StringTable& out) {
    Segments segments = with_continues(record, records);
    std::uint32_t total = 0, unique = 0;
    if (!segments.u32(total) || !segments.u32(unique)) return false;
    // The declared count only bounds the loop; the strings themselves decide the memory.
    std::string text;  // one room for every string
    for (std::uint32_t i = 0; i < unique && !segments.at_end(); ++i) {
        text.clear();
        if (!unicode_string(segments, text) || !out.push(text)) return false;
    }
    return true;
}

}  // namespace

// Reads the workbook-wide records up to the first EOF: sheet names, positions and shared strings.
// Cells are left to read_xls_sheet, which jumps to a sheet by its position.
std::optional<XlsBook> open_xls(std::string_view bytes) {
    auto stream = workbook_stream(bytes);
    if (!stream) return std::nullopt;
    XlsBook book;
    // Moved into the book before the reader is made, as the reader's views point into it. The book
    // itself keeps names and strings as copies and sheets as positions, not as views.
    book.stream = std::move(*stream);
    RecordReader records(book.stream, 0);
    RecordView record;
    if (!records.next(record) || record.type != bof || record.data.size() < 4) return std::nullopt;
    const std::uint16_t version = le16(record.data, 0);
    if (version != 0x0600 && version != 0x0500) return std::nullopt;
    book.biff5 = version == 0x0500;
    while (records.next(record) && record.type != eof) {
        switch (record.type) {
        case filepass: return std::nullopt;  // encrypted: nothing after this can be read
        case codepage_record:
            // Takes effect from here on: BIFF5 sheet names that follow are decoded with it, and
            // later the cell texts.
            if (record.data.size() >= 2) book.codepage = le16(record.data, 0);
            break;
        case boundsheet: {
            if (record.data.size() < 7) return std::nullopt;
            const unsigned kind = static_cast<unsigned char>(record.data[5]);
            if (kind == 6) break;  // a VBA module is no sheet
            std::string name;
            if (book.biff5) {
                const std::size_t length = static_cast<unsigned char>(record.data[6]);
                if (7 + length > record.data.size()) return std::nullopt;
                name = codepage_text(record.data.substr(7, length), book.codepage);
            } else {
                if (!short_unicode_string(record.data.substr(6), name)) return std::nullopt;
            }
            // The three lists grow together, so one index finds a sheet's name, position and chart
            // mark. That is why a skipped module leaves before any of them is touched.
            book.sheets.push_back(std::move(name));
            book.offsets.push_back(le32(record.data, 0));
            book.charts.push_back(kind == 2);
            break;
        }
        case sst:
            if (!read_shared_strings(record, records, book.shared_strings)) return std::nullopt;
            break;
        default: break;
        }
    }
    if (records.damaged()) return std::nullopt;
    return book;
}

// Puts the cells of one sheet into the grid; a chart sheet gives none. `index` must be below the
// number of sheets. On an error the cells put so far stay in the grid. The book must outlive the
// grid's rows(), since shared texts are passed as views into it.
Result<void> read_xls_sheet(const XlsBook& book, std::size_t index, SheetGrid& grid) {
    if (book.charts[index]) return {};
    auto damaged = [&](std::string what) {
        return std::unexpected(CoreError::excel_read(what + " in sheet " + book.sheets[index]));
    };
    if (book.offsets[index] >= book.stream.size()) return damaged("sheet position outside the workbook");
    RecordReader records(book.stream, book.offsets[index]);
    RecordView record;
    if (!records.next(record) || record.type != bof) return damaged("no sheet start");
    // A LABEL or STRING body, with the CONTINUE records after it: u16 length, then the text.
    auto text_of = [&](const RecordView& first, std::size_t skip, std::string& out) {
        // `skip` passes the row, column and format of a LABEL, 6 bytes, and is 0 for a STRING.
        // BIFF5 counts bytes of the code page and has no flags byte, not even after a cut; BIFF8
        // counts characters and has one.
        Segments in = with_continues(first, records);
        std::uint32_t count = 0;
        if (!in.skip(skip) || !in.u16(count)) return false;
        if (book.biff5) {
            std::string bytes;
            if (!in.read(count, bytes)) return false;
            out = codepage_text(bytes, book.codepage);
            return true;
        }
        unsigned flags = 0;
        return in.u8(flags) && in.characters(count, flags & 1, out);
    };
    // Starts at 1 as the sheet's own BOF is already read. A chart lifts it to 2, so its records
    // are passed over until its EOF brings back 1; the sheet's EOF makes it 0 and ends the loop.
    std::size_t depth = 1;  // embedded charts bring their own BOF and EOF
    // Set while a formula's text result is still to come. Another cell record clears it; records
    // of other types in between leave it alone.
    bool pending_string = false;
    std::uint64_t pending_row = 0, pending_col = 0;
    while (depth > 0 && records.next(record)) {
        const std::string_view data = record.data;
        if (record.type == bof) ++depth;
        if (record.type == eof) --depth;
        if (depth != 1) continue;
        const bool cell = data.size() >= 6;
        const std::uint64_t row = cell ? le16(data, 0) : 0, col = cell ? le16(data, 2) : 0;
        switch (record.type) {
        case labelsst: {
            if (data.size() < 10) return damaged("short LABELSST record");
            const std::uint32_t at = le32(data, 6);
            if (at >= book.shared_strings.size()) return damaged("shared string index out of range");
            grid.put_shared(row, col, book.shared_strings[at]);
            pending_string = false;
            break;
        }
        case label:
        case rstring: {
            std::string text;
            if (!cell || !text_of(record, 6, text)) return damaged("malformed LABEL record");
            grid.put(row, col, std::move(text));
            pending_string = false;
            break;
        }
        case rk:
            if (data.size() < 10) return damaged("short RK record");
            grid.put(row, col, rk_value(le32(data, 6)));
            pending_string = false;
            break;
        case mulrk: {
            // Row and first column, then 6 bytes a cell, format before value, then the last
            // column, which is not read as the size gives the count. 24 bytes make 3 cells, with
            // values at 6, 12 and 18 for columns `col` to `col + 2`.
            if (data.size() < 6 || (data.size() - 6) % 6 != 0) return damaged("malformed MULRK record");
            const std::size_t count = (data.size() - 6) / 6;
            for (std::size_t k = 0; k < count; ++k) grid.put(row, col + k, rk_value(le32(data, 4 + k * 6 + 2)));
            pending_string = false;
            break;
        }
        case number:
            if (data.size() < 14) return damaged("short NUMBER record");
            grid.put(row, col, le_double(data, 6));
            pending_string = false;
            break;
        case boolerr:
            if (data.size() < 8) return damaged("short BOOLERR record");
            // Byte 7 says whether byte 6 is an error code or a truth value; the error code itself
            // is dropped.
            if (data[7]) grid.put(row, col, CellError{});
            else grid.put(row, col, data[6] != 0);
            pending_string = false;
            break;
        case formula: {
            if (data.size() < 14) return damaged("short FORMULA record");
            pending_string = false;
            // The result fills bytes 6 to 13 and is a double unless the top two bytes are both
            // 0xFF. Then byte 6 tells the kind, and a truth value stands in byte 8.
            if (static_cast<unsigned char>(data[12]) != 0xFF || static_cast<unsigned char>(data[13]) != 0xFF) {
                grid.put(row, col, le_double(data, 6));
                break;
            }
            switch (static_cast<unsigned char>(data[6])) {
            case 0:  // the text follows in a STRING record
                pending_string = true, pending_row = row, pending_col = col;
                break;
            case 1: grid.put(row, col, data[8] != 0); break;
            case 2: grid.put(row, col, CellError{}); break;
            default: break;  // an empty text
            }
            break;
        }
        case string_record: {
            // A STRING without a waiting formula has no cell to go to and is ignored.
            if (!pending_string) break;
            pending_string = false;
            std::string text;
            if (!text_of(record, 0, text)) return damaged("malformed STRING record");
            grid.put(pending_row, pending_col, std::move(text));
            break;
        }
        default: break;
        }
    }
    // A depth above 0 also covers a stream that ends neatly between two records but before the
    // sheet's EOF, which damaged() does not report.
    if (records.damaged() || depth > 0) return damaged("truncated records");
    return {};
}

}  // namespace vcf_core
