// Test helper: what independent spreadsheet programs read from an XLSX file.
// Each reader is skipped when its program is not installed.
#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include <unistd.h>

namespace external_readers {

// Positions are zero-based {row, column} whichever program did the reading, so they match the keys
// the tests build.
struct Reading {
    std::string sheet_name;
    std::map<std::pair<std::size_t, std::size_t>, std::string> cells;  // text cells only
    // Such cells are counted but not stored, so a number shows up both here and as a gap in cells.
    std::size_t non_text_cells = 0;
    std::string frozen_top_left;  // "" when nothing is frozen
};

// Returns what the command wrote to standard output, or nullopt when the pipe cannot be opened or
// the command fails. Success without output gives an empty string, which still has a value; the
// have_ checks rely on that difference.
inline std::optional<std::string> run(const std::string& command) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    // pclose gives the wait status, so a non-zero exit, death by signal and its own -1 all end
    // here.
    if (::pclose(pipe) != 0) return std::nullopt;
    return out;
}

// A private folder that is removed with everything in it.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        // The process id keeps parallel test processes apart, the counter keeps folders within one
        // process apart: process 4321 gets names ending in -4321-1, then -4321-2.
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("zelvo-xlsx-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path);
    }
    // The error_code overload reports failure without throwing, as an exception must not leave a
    // destructor.
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before a command opens the file.
        std::ofstream(path / name, std::ios::binary) << bytes;
        return path / name;
    }
};

// Turns two digits into one byte: "416e6e" becomes "Ann". A last odd digit is passed over, and
// stoi throws where a pair does not start with a hex digit.
inline std::string unhex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

constexpr const char* python = "/usr/bin/python3";

inline bool have_openpyxl() {
    return std::filesystem::exists(python) &&
           run(std::string(python) + " -c 'import openpyxl' 2>/dev/null").has_value();
}

// openpyxl prints one line per fact; texts travel as hex.
inline std::optional<Reading> read_with_openpyxl(const std::string& bytes) {
    // Hex keeps blanks and line ends inside a text from splitting the words that the loop below
    // reads. An empty text is sent as "-", since a missing word would make the loop take the next
    // line's first word instead.
    static constexpr const char* script = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print("sheet", ws.title.encode().hex())
    print("frozen", ws.freeze_panes or "-")
    for row in ws.iter_rows():
        for c in row:
            if c.value is None: continue
            if isinstance(c.value, str): print("text", c.row - 1, c.column - 1, c.value.encode().hex() or "-")
            else: print("other", c.row - 1, c.column - 1)
)PY";
    // Must live until the command has finished; the folder goes when the function returns, by
    // which time the output is held in memory.
    const ScratchDir dir;
    const std::filesystem::path file = dir.write("book.xlsx", bytes);
    const std::filesystem::path py = dir.write("read_openpyxl.py", script);
    // Standard error joins the output, so a message printed there meets the unknown-kind branch
    // and the reading is refused.
    auto out = run(std::string(python) + " '" + py.string() + "' '" + file.string() + "' 2>&1");
    if (!out) return std::nullopt;
    Reading reading;
    std::istringstream lines(*out);
    std::string kind;
    while (lines >> kind) {
        if (kind == "sheet") {
            std::string hex;
            lines >> hex;
            // The first sheet's name stands; later sheets do not replace it.
            if (reading.sheet_name.empty()) reading.sheet_name = unhex(hex);
        } else if (kind == "frozen") {
            lines >> reading.frozen_top_left;
            if (reading.frozen_top_left == "-") reading.frozen_top_left.clear();
        } else if (kind == "text") {
            std::size_t r, c;
            std::string hex;
            lines >> r >> c >> hex;
            reading.cells[{r, c}] = hex == "-" ? "" : unhex(hex);
        } else if (kind == "other") {
            std::size_t r, c;
            lines >> r >> c;
            ++reading.non_text_cells;
        } else {
            return std::nullopt;
        }
    }
    return reading;
}

// The shell's own lookup fails when the program is absent, which makes the whole command fail and
// run return nullopt.
inline bool have_ssconvert() { return run("command -v ssconvert >/dev/null 2>&1 && echo yes").has_value(); }

// ssconvert turns the workbook into Gnumeric's own uncompressed XML.
inline std::optional<Reading> read_with_ssconvert(const std::string& bytes) {
    const ScratchDir dir;
    const std::filesystem::path file = dir.write("book.xlsx", bytes);
    const std::filesystem::path xml = dir.path / "book.gnumeric.xml";
    if (!run("ssconvert -T Gnumeric_XmlIO:sax:0 '" + file.string() + "' '" + xml.string() + "' >/dev/null 2>&1"))
        return std::nullopt;
    pugi::xml_document doc;
    if (!doc.load_file(xml.c_str())) return std::nullopt;
    // Takes the first sheet. In pugixml a missing child is a null node that reads as empty, so an
    // absent level leaves the reading empty instead of crashing.
    const pugi::xml_node sheet = doc.child("gnm:Workbook").child("gnm:Sheets").child("gnm:Sheet");
    Reading reading;
    reading.sheet_name = sheet.child("gnm:Name").text().get();
    for (pugi::xml_node cell : sheet.child("gnm:Cells").children("gnm:Cell")) {
        const std::pair<std::size_t, std::size_t> pos{cell.attribute("Row").as_uint(), cell.attribute("Col").as_uint()};
        // ValueType 60 is taken as text; another value, or no such attribute, makes the cell count
        // as non-text.
        if (std::string(cell.attribute("ValueType").value()) == "60") reading.cells[pos] = cell.text().get();
        else ++reading.non_text_cells;
    }
    const pugi::xml_node freeze = sheet.child("gnm:SheetLayout").child("gnm:FreezePanes");
    if (freeze) reading.frozen_top_left = freeze.attribute("UnfrozenTopLeft").value();
    return reading;
}

}  // namespace external_readers
