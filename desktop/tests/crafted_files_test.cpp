// Hostile inputs, made here rather than committed: each must end in a result or a
// clear error within seconds and well under 512 MiB. Each is read in a child process,
// whose own peak resident size the kernel reports when it ends.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "ipc/inspect_file.hpp"
#include "vcf_core/convert.hpp"

using namespace zelvo::ipc;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// ASan's shadow and quarantine are not the program's memory, and it runs several times
// slower: the largest inputs shrink, the memory bound is not checked, time is looser.
constexpr bool sanitized = true;
// Divides the sizes of the huge text inputs: 100 MiB become 20.
constexpr std::size_t scale = 5;
#else
constexpr bool sanitized = false;
constexpr std::size_t scale = 1;
#endif
// Bounds the whole run of the child: making the input, inspecting it and converting it.
constexpr double max_seconds = sanitized ? 30 : 5;
// In KiB, the unit in which Linux reports ru_maxrss: 524288 KiB are 512 MiB.
constexpr long max_peak_kib = 512 * 1024;

constexpr std::size_t mib = std::size_t{1} << 20;

// What the parent learned about one child. The default, unfinished and without text, is also what
// a failed pipe gives, and it fails the check in expect_bounded.
struct Outcome {
    std::string text;  // "result" or "<code>: <message>", for inspect and for convert
    double seconds = 0;
    long peak_kib = 0;
    bool finished = false;
};

// Puts the error code first, so a test can name the code it expects as the start of the text.
std::string describe_inspect(std::string_view name, std::string_view bytes) {
    const auto inspected = inspect_input(std::string(name), bytes, {});
    if (inspected) return "result";
    return inspected.error().code + ": " + inspected.error().message;
}

// Converts with default settings. A failure gives the message alone, without a code.
std::string describe_convert(std::string_view name, std::string_view bytes) {
    const auto converted = vcf_core::convert(name, bytes, {}, {}, false);
    if (converted) return "result of " + std::to_string(converted->contact_count) + " contacts";
    return converted.error().message();
}

// Builds the input and reads it, both in a child, so the peak is the reading's alone.
Outcome read_in_child(const std::string& name, const std::function<std::string()>& make) {
    // Carries the text from the child, which writes to [1], to the parent, which reads from [0].
    int channel[2];
    if (::pipe(channel) != 0) return {};
    // Taken before the fork, so the time to build the input counts too.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    // The child leaves through _exit, so the copied test process runs no exit handlers and reports
    // no results of its own.
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(120);  // a hang ends the child; the parent sees it unfinished
        // Built after the fork, so these bytes never take up memory in the parent or in later
        // children.
        const std::string bytes = make();
        const std::string text = describe_inspect(name, bytes) + " | " + describe_convert(name, bytes);
        (void)!::write(channel[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    Outcome out;
    // Reads to the end of the stream, which comes when the child ends in whatever way. For that
    // the parent must have closed its own writing end first. Reading comes before waiting because
    // a child with more text than the pipe holds would block until someone reads.
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        out.text.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    // wait4 reports the usage of this one child. The total over all children would carry the
    // highest peak of earlier inputs along.
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.peak_kib = usage.ru_maxrss;
    // A crash, the alarm or running out of memory ends the child by a signal or with another
    // status, and then this is false.
    out.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !out.text.empty();
    return out;
}

// Runs one input and checks that it ended by itself, in time and within the memory bound. The text
// begins with the outcome of inspecting, so expected_start applies to that half. Left empty, a
// result and an error are equally good.
void expect_bounded(const std::string& what, const std::string& name, const std::function<std::string()>& make,
                    const std::string& expected_start = {}) {
    const Outcome out = read_in_child(name, make);
    // Printed for passing inputs too, so that the distance to the limits can be seen.
    std::printf("[ crafted  ] %-44s %6.2f s %5ld MiB  %s\n", what.c_str(), out.seconds, out.peak_kib / 1024,
                out.text.substr(0, 150).c_str());
    EXPECT_TRUE(out.finished) << what;
    EXPECT_LT(out.seconds, max_seconds) << what;
    if (!sanitized) {
        EXPECT_LT(out.peak_kib, max_peak_kib) << what;
    }
    if (!expected_start.empty()) {
        EXPECT_TRUE(out.text.starts_with(expected_start)) << what << ": " << out.text;
    }
}

// A zip package of stored parts.
std::string package(const std::vector<std::pair<std::string, std::string>>& parts) {
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    // zip_close gives up the archive's reference to the source. This additional one keeps the
    // written bytes readable afterwards, until the zip_source_free below.
    zip_source_keep(out);
    zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, nullptr);
    for (const auto& [name, data] : parts) {
        // The source refers to the caller's bytes without copying them. They are read at
        // zip_close, so parts must not change or go away before that.
        const zip_int64_t index = zip_file_add(archive, name.c_str(),
                                               zip_source_buffer(archive, data.data(), data.size(), 0), 0);
        // Stored, not deflated, so the parts stand in the archive byte for byte.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // The archive is written here; until now the entries were only noted.
    zip_close(archive);
    std::string bytes;
    zip_source_open(out);
    char buffer[1 << 14];
    for (zip_int64_t n; (n = zip_source_read(out, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    zip_source_close(out);
    zip_source_free(out);
    return bytes;
}

const std::string relationships_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The smallest set of parts that leads a reader to one sheet: package relations, workbook,
// workbook relations, sheet. The order matters to the callers: tests replace parts[1] and
// parts[2], and zip_bomb drops the last.
std::vector<std::pair<std::string, std::string>> xlsx_parts(const std::string& sheet) {
    return {
        {"_rels/.rels", "<Relationships><Relationship Id=\"r\" Type=\"" + relationships_ns +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"" + relationships_ns + "\"><sheets><sheet name=\"S\" r:id=\"a\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"a\" Type=\"" + relationships_ns +
                                           "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
}

// rows goes in as it is, so a caller can leave elements open or write malformed XML.
std::string xlsx(const std::string& rows) {
    return package(xlsx_parts("<worksheet><sheetData>" + rows + "</sheetData></worksheet>"));
}

// A spreadsheet with one table. table_body goes in unescaped, as in xlsx.
std::string ods(const std::string& table_body) {
    return package({
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml",
         "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
         "<table:table table:name=\"S\">" +
             table_body + "</table:table></office:spreadsheet></office:body></office:document-content>"},
    });
}

// Low byte first, as ZIP wants it: 0x1234 becomes 34 12. Bits above the lowest 16 are dropped.
void put_u16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF), out += static_cast<char>(v >> 8 & 0xFF);
}
// The low half goes first, so 0x12345678 becomes 78 56 34 12.
void put_u32(std::string& out, std::uint32_t v) { put_u16(out, v & 0xFFFF), put_u16(out, v >> 16); }

// An XLSX whose sheet part inflates to 4 GiB from about 4 MiB: one mebibyte of cells,
// deflated with a full flush so its blocks stand alone, repeated.
std::string zip_bomb() {
    std::string cells;
    while (cells.size() < mib) cells += "<row><c t=\"inlineStr\"><is><t>bomb</t></is></c></row>";
    // Cut to exactly 1 MiB, in the middle of a row, because the sizes and the CRC below count in
    // whole mebibytes.
    cells.resize(mib);
    std::string block(compressBound(mib), '\0');
    z_stream z{};
    // Negative window bits give raw deflate data without the zlib header and checksum, which is
    // the form a ZIP entry holds.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(cells.data());
    z.avail_in = static_cast<uInt>(cells.size());
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = static_cast<uInt>(block.size());
    // Ends the output on a byte boundary and forgets the earlier input, so copies can be joined
    // and none refers back to the one before it.
    deflate(&z, Z_FULL_FLUSH);
    block.resize(block.size() - z.avail_out);
    char end[16];
    // Finishing without further input yields just the closing block, which is added once after the
    // last copy.
    z.next_in = nullptr, z.avail_in = 0;
    z.next_out = reinterpret_cast<Bytef*>(end), z.avail_out = sizeof end;
    deflate(&z, Z_FINISH);
    const std::string last(end, sizeof end - z.avail_out);
    deflateEnd(&z);

    // 4095 MiB are 4,293,918,720 bytes, just below 2^32. With 4096 the size would no longer fit
    // the 32-bit fields of the headers.
    const std::uint32_t copies = 4095;
    const uLong one = crc32(0, reinterpret_cast<const Bytef*>(cells.data()), static_cast<uInt>(cells.size()));
    uLong crc = one;
    // Works out the CRC of the joined copies from the CRC of one, without ever producing the 4
    // GiB.
    for (std::uint32_t i = 1; i < copies; ++i) crc = crc32_combine(crc, one, static_cast<z_off_t>(mib));
    std::string data;
    data.reserve(block.size() * copies + last.size());
    for (std::uint32_t i = 0; i < copies; ++i) data += block;
    data += last;

    // The small parts stored by libzip, then the bomb entry spliced in before the central directory.
    const std::string name = "xl/worksheets/sheet1.xml";
    // Everything but the sheet part, whose name the spliced entry takes.
    auto parts = xlsx_parts("");
    parts.pop_back();
    const std::string base = package(parts);
    const std::size_t eocd = base.rfind("PK\x05\x06");
    // The end record holds the directory's size at offset 12, low byte first. Three bytes are
    // enough for this small package.
    const std::uint32_t directory_size = static_cast<unsigned char>(base[eocd + 12]) |
                                         static_cast<unsigned char>(base[eocd + 13]) << 8 |
                                         static_cast<unsigned char>(base[eocd + 14]) << 16;
    // The directory lies directly before the end record, so its start follows from its size.
    const std::size_t directory = eocd - directory_size;
    const std::uint32_t entries = static_cast<unsigned char>(base[eocd + 10]) |
                                  static_cast<unsigned char>(base[eocd + 11]) << 8;

    // The local header: version, no flags, method 8 for deflate, an empty time and date, CRC,
    // packed and unpacked size, then the lengths of the name and of the extra field. The directory
    // entry below repeats these values, and the two must agree.
    std::string local = "PK\x03\x04";
    put_u16(local, 20), put_u16(local, 0), put_u16(local, 8), put_u32(local, 0),
        put_u32(local, static_cast<std::uint32_t>(crc));
    put_u32(local, static_cast<std::uint32_t>(data.size())), put_u32(local, copies * static_cast<std::uint32_t>(mib));
    put_u16(local, static_cast<std::uint32_t>(name.size())), put_u16(local, 0);
    std::string central = "PK\x01\x02";
    put_u16(central, 20), put_u16(central, 20), put_u16(central, 0), put_u16(central, 8), put_u32(central, 0);
    put_u32(central, static_cast<std::uint32_t>(crc)), put_u32(central, static_cast<std::uint32_t>(data.size()));
    put_u32(central, copies * static_cast<std::uint32_t>(mib));
    put_u16(central, static_cast<std::uint32_t>(name.size())), put_u16(central, 0), put_u16(central, 0);
    // The last field is the offset of the local header. The new entry begins where the old
    // directory stood, hence directory.
    put_u16(central, 0), put_u16(central, 0), put_u32(central, 0),
        put_u32(central, static_cast<std::uint32_t>(directory));
    central += name;

    // The old entries keep their offsets because the new one comes after them. Only the directory
    // moves back.
    std::string out = base.substr(0, directory) + local + name + data;
    const std::size_t new_directory = out.size();
    out += base.substr(directory, directory_size) + central;
    std::string tail = "PK\x05\x06";
    // Both entry counts, for this disk and in total, grow by one; the size and position of the
    // directory are those of the new layout.
    put_u16(tail, 0), put_u16(tail, 0), put_u16(tail, entries + 1), put_u16(tail, entries + 1);
    put_u32(tail, static_cast<std::uint32_t>(out.size() - new_directory)),
        put_u32(tail, static_cast<std::uint32_t>(new_directory));
    put_u16(tail, 0);
    return out + tail;
}

// A committed XLS whose shared-string table now claims a billion strings.
std::string xls_billion_strings() {
    // A file that cannot be opened leaves bytes empty, and the function then returns an empty
    // string, as it does when no record matches.
    std::FILE* f = std::fopen(ZELVO_TEST_DIR "/../../vcf-core/tests/fixtures/workbooks/types.xls", "rb");
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    if (f) std::fclose(f);
    // Copied with memcpy because a record may start at an odd offset.
    auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // The shared-string record has type 0x00FC, stored low byte first. The pattern contains a NUL,
    // so its length of 2 is given.
    for (std::size_t at = bytes.find("\xFC\x00", 0, 2); at != std::string::npos;
         at = bytes.find("\xFC\x00", at + 1, 2)) {
        const std::uint32_t length = static_cast<unsigned char>(bytes[at + 2]) |
                                     static_cast<unsigned char>(bytes[at + 3]) << 8;
        // The same two bytes also occur by chance. A real record has a plausible length and two
        // counts, all strings at +4 and the distinct ones at +8, with 0 < distinct <= all <= 1000.
        if (length < 8 || length > 8224 || u32(at + 8) == 0 || u32(at + 8) > u32(at + 4) || u32(at + 4) > 1000)
            continue;
        const std::uint32_t billion = 1'000'000'000;
        // Both counts are raised together, so they still agree with each other while the record
        // holds only a few strings.
        std::memcpy(bytes.data() + at + 4, &billion, 4);
        std::memcpy(bytes.data() + at + 8, &billion, 4);
        return bytes;
    }
    return {};
}

std::string repeated(std::string_view unit, std::size_t count) {
    std::string out;
    out.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i) out += unit;
    return out;
}

// The same seed gives the same bytes at every run, so a failure can be repeated. start stays in
// front, and the last 8-byte step is cut back to size.
std::string random_bytes(std::size_t size, unsigned seed, std::string_view start = {}) {
    std::mt19937_64 random(seed);
    std::string out(start);
    while (out.size() < size) {
        const std::uint64_t v = random();
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    out.resize(size);
    return out;
}

}  // namespace

TEST(CraftedFiles, ZipBombNamedXlsxStopsAtTheInflationBudget) {
    ASSERT_FALSE(zip_bomb().empty());
    expect_bounded("zip bomb .xlsx (4 GiB from 4 MiB)", "bomb.xlsx", zip_bomb, "excel_read");
}

TEST(CraftedFiles, SheetExtremesAreRefusedOrReadSmall) {
    // Filling the area between the two cells would take 16384 x 1048576, about 17 billion cells.
    // Either outcome is accepted, as long as it comes within the limits.
    expect_bounded("xlsx cell at XFD1048576 after A1", "far.xlsx", [] {
        return xlsx(
            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c></row>"
            "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>");
    });
    // Here the used area is a single cell, however far out it lies, so this one has to be read.
    expect_bounded(
        "xlsx only a cell at XFD1048576", "corner.xlsx",
        [] { return xlsx("<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>"); }, "result");
    // ODS is taken by its content under the names the program opens.
    expect_bounded("ods row x1e6, column x16384, with a value", "repeat.xlsx", [] {
        // A few hundred bytes that stand for 1,000,000 x 16384, about 16 billion cells with a
        // value.
        return ods(
            "<table:table-row table:number-rows-repeated=\"1000000\">"
            "<table:table-cell table:number-columns-repeated=\"16384\" office:value-type=\"string\">"
            "<text:p>x</text:p></table:table-cell></table:table-row>");
    });
    expect_bounded("ods row x1e6, column x16384, empty", "empty.xlsx", [] {
        // One real cell, then the same huge repeat without any content.
        return ods(
            "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Name</text:p>"
            "</table:table-cell></table:table-row><table:table-row table:number-rows-repeated=\"1000000\">"
            "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>");
    });
    // Without the workbook or its record the string is empty, and an empty input could pass the
    // bounds, since no outcome is demanded below.
    ASSERT_FALSE(xls_billion_strings().empty());
    expect_bounded("xls SST claiming a billion strings", "sst.xls", xls_billion_strings);
}

TEST(CraftedFiles, DeeplyNestedXmlFailsClearly) {
    // Three megabytes of elements that are never closed. Built once in the parent; the children
    // use their copy of it.
    const std::string deep = repeated("<a>", 1'000'000);
    expect_bounded(
        "xlsx sheet nested a million deep", "deep.xlsx", [&] { return xlsx("<row><c><is>" + deep); }, "excel_read");
    expect_bounded(
        "xlsx workbook nested a million deep", "deepbook.xlsx",
        [&] {
            // The other parts stay valid, so the reader gets as far as the nested one.
            auto parts = xlsx_parts("<worksheet/>");
            parts[1].second = "<workbook>" + deep;
            return package(parts);
        },
        "excel_read");
    expect_bounded(
        "xlsx relationships nested a million deep", "deeprels.xlsx",
        [&] {
            auto parts = xlsx_parts("<worksheet/>");
            parts[2].second = "<Relationships>" + deep;
            return package(parts);
        },
        "excel_read");
    expect_bounded(
        "ods content nested a million deep", "deep.xlsx",
        [&] { return ods("<table:table-row><table:table-cell>" + deep); }, "excel_read");
}

TEST(CraftedFiles, HugeTextInputsEndInALimitOrAResult) {
    // A single NOTE line of 100 MiB, or 20 under the sanitizer, which must be refused as too long.
    expect_bounded(
        "vcard of one 100 MB line", "line.vcf",
        [] {
            return "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:" + std::string(100 * mib / scale, 'n') + "\r\nEND:VCARD\r\n";
        },
        "vcf_line_too_long");
    expect_bounded("vcard of 100,000 empty cards", "empty.vcf",
                   [] { return repeated("BEGIN:VCARD\r\nEND:VCARD\r\n", 100'000); });
    expect_bounded("csv quoted field never closed, 50 MB", "open.csv", [] {
        // Opens a quote and then has quotes in pairs only, which are escapes. So the field takes
        // in every line break and delimiter up to the end of the file.
        std::string text = "Name,Phone\n\"";
        while (text.size() < 50 * mib / scale) text += "Anna, \"\"x\"\"\n+7 900 123-45-67;";
        return text;
    });
    // Every delimiter begins another empty field, so the one row has over 50 million of them at
    // full scale.
    expect_bounded("csv of one line of 50 million delimiters", "wide.csv",
                   [] { return "a" + std::string(50 * mib / scale, ','); });
}

TEST(CraftedFiles, RandomBytesUnderEachExtension) {
    struct Case {
        const char* name;
        std::string_view start;
    };
    // Most of the starts are the signature that belongs to the format, so that the input is not
    // turned away by its first bytes alone and the random part gets read.
    const Case cases[] = {
        {"random.csv", ""},
        {"random.vcf", "BEGIN:VCARD\r\n"},
        {"random.xlsx", "PK\x03\x04"},
        {"random.xlsb", "PK\x03\x04"},
        {"random.ods", "PK"},
        {"random.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"},
        {"random.txt", ""},
    };
    unsigned seed = 13;
    for (const Case& c : cases) {
        // Raised before use: the first case gets 14 and the last 20, so each has bytes of its own.
        ++seed;
        expect_bounded(std::string("4 MiB of random bytes as ") + c.name, c.name,
                       [&] { return random_bytes(4 * mib, seed, c.start); });
    }
}
