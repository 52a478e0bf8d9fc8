// zelvo-bench INPUT_DIR [benchmark flags]: our side of the benchmarks, on the
// inputs make_inputs.py wrote.
// zelvo-bench --counts INPUT_DIR: what our side makes of each input, as JSON,
// to check the peers do the same work.
// zelvo-bench --rows INPUT_DIR OUT: the exported table's rows of the vCard
// 3.0 input's contacts, as JSON, for the peer that writes XLSX.
// zelvo-bench --contacts FILE: every contact parse_vcf reads from the decoded
// file, one JSON line each, to compare the reader's results between builds.
// zelvo-bench --dump FILE...: every sheet and table our readers make of each
// workbook, as JSON lines, to compare two builds' outputs.
// zelvo-bench --read-table FILE N: read_table of the file N times, for profilers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vcf_core/csv.hpp"
#include "vcf_core/decode.hpp"
#include "vcf_core/excel.hpp"
#include "vcf_core/table.hpp"
#include "vcf_core/vcf.hpp"
#include "vcf_core/workbook.hpp"

namespace {

using vcf_core::Contact;

// Takes the file in binary mode, so line ends and workbook bytes arrive unchanged. A file that
// cannot be opened ends the process with status 1, so callers handle no error.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "zelvo-bench: cannot read " << path << '\n';
        std::exit(1);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parses or ends the process with status 1. The move matters: the vector sits inside the result
// object, so returning it plainly would copy every contact.
std::vector<Contact> contacts_of(const std::string& text) {
    auto contacts = vcf_core::parse_vcf(text);
    if (!contacts) {
        std::cerr << "zelvo-bench: " << contacts.error().message() << '\n';
        std::exit(1);
    }
    return std::move(*contacts);
}

// Both the single field and the list are added up: a contact with phone set and two entries in
// phones counts as three phones, and an empty phone adds nothing.
nlohmann::json counts(const std::vector<Contact>& contacts) {
    std::size_t phones = 0;
    std::size_t emails = 0;
    for (const Contact& c : contacts) {
        phones += (c.phone.empty() ? 0 : 1) + c.phones.size();
        emails += (c.email.empty() ? 0 : 1) + c.emails.size();
    }
    return {{"cards", contacts.size()}, {"phones", phones}, {"emails", emails}};
}

// Counts matches that do not overlap, since each search resumes after the last match: "aa" is
// found once in "aaa". The searched text must not be empty, or the search would stay at one
// position for ever.
std::size_t occurrences(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

int print_counts(const std::string& dir) {
    nlohmann::json out;
    for (const char* name : {"contacts-30.vcf", "contacts-21.vcf"})
        out[name] = counts(contacts_of(read_file(dir + "/" + name)));
    // The writer is counted by its output text. The line break in front of TEL and EMAIL ties a
    // match to the start of a line, so the same letters inside a value do not count.
    const std::string written = vcf_core::write_vcf(contacts_of(read_file(dir + "/contacts-30.vcf")));
    out["write_vcf"] = {{"cards", occurrences(written, "BEGIN:VCARD")},
                        {"phones", occurrences(written, "\r\nTEL")},
                        {"emails", occurrences(written, "\r\nEMAIL")}};
    for (const char* name : {"contacts.xlsx", "contacts.xls", "contacts.csv"}) {
        auto table = vcf_core::read_table(name, read_file(dir + "/" + name), {});
        if (!table) {
            std::cerr << "zelvo-bench: " << name << ": " << table.error().message() << '\n';
            return 1;
        }
        // Only cells with text count, so empty cells that pad a row do not change the number.
        std::size_t cells = 0;
        for (const auto& row : table->rows)
            for (const auto& cell : row) cells += cell.empty() ? 0 : 1;
        out[name] = {{"rows", table->rows.size()}, {"cells", cells}};
    }
    std::cout << out.dump() << '\n';
    return 0;
}

// One layout is computed from all contacts and used for the header row and each contact's row, so
// the columns line up across the table.
int write_rows(const std::string& dir, const std::string& path) {
    const std::vector<Contact> contacts = contacts_of(read_file(dir + "/contacts-30.vcf"));
    auto layout = vcf_core::contact_table_layout(contacts);
    if (!layout) {
        std::cerr << "zelvo-bench: " << layout.error().message() << '\n';
        return 1;
    }
    nlohmann::json rows = nlohmann::json::array();
    rows.push_back(layout->headers);
    for (const Contact& c : contacts) rows.push_back(vcf_core::contact_row_values(*layout, c));
    std::ofstream(path, std::ios::binary) << rows.dump();
    return 0;
}

// A parse error goes to standard output with status 0, unlike in contacts_of: the refusal is then
// part of the output being compared.
int print_contacts(const std::string& path) {
    auto contacts = vcf_core::parse_vcf(vcf_core::decode_text(read_file(path)));
    if (!contacts) {
        std::cout << contacts.error().message() << '\n';
        return 0;
    }
    for (const Contact& c : *contacts) {
        // Starting from an array makes a contact without further phones print [] instead of null.
        // Each phone becomes a pair of number and extension.
        nlohmann::json phones = nlohmann::json::array();
        for (const auto& p : c.phones) phones.push_back({p.number, p.extension});
        const nlohmann::json line = {c.first_name, c.last_name, c.full_name, c.phone,        c.extension,
                                     phones,       c.email,     c.emails,    c.organization, c.note};
        // With the replace handler, bytes that are not valid UTF-8 come out as the replacement
        // character; the default handler would throw and end the listing.
        std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    return 0;
}

// Keeps the kind beside the message, so a refusal that changes only its kind still shows in a
// comparison.
nlohmann::json error_json(const vcf_core::CoreError& error) {
    return {{"kind", static_cast<int>(error.kind())}, {"message", error.message()}};
}

// Both levels start as arrays, so a sheet without rows gives [] and a row without cells stays in
// its place as [].
nlohmann::json rows_json(const std::vector<vcf_core::Row>& rows) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& row : rows) {
        nlohmann::json cells = nlohmann::json::array();
        for (const auto& cell : row) cells.push_back(std::string(cell));
        out.push_back(std::move(cells));
    }
    return out;
}

// Sheets 0 to 2 as read_spreadsheet gives them, and read_table under three options.
int dump(int count, char** paths) {
    for (int i = 0; i < count; ++i) {
        const std::string bytes = read_file(paths[i]);
        nlohmann::json out = {{"file", paths[i]}};
        // The three indexes are tried whatever the workbook holds. An error is recorded in place
        // of the rows, so entry 1 of "sheet" belongs to sheet 1 in either case.
        for (std::uint64_t sheet = 0; sheet < 3; ++sheet) {
            const auto read = vcf_core::read_spreadsheet(bytes, sheet);
            out["sheet"].push_back(read ? nlohmann::json{{"sheets", read->sheets}, {"rows", rows_json(read->rows)}}
                                        : error_json(read.error()));
        }
        // Entry 0 keeps the defaults, entry 1 states that there is a header, and entry 2 states
        // that there is none and reads sheet 1.
        std::vector<vcf_core::TableOptions> options(3);
        options[1].has_header = true;
        options[2].has_header = false;
        options[2].sheet = 1;
        for (const auto& option : options) {
            // Every file is passed under the same name, so its own name and extension cannot
            // influence the result.
            const auto table = vcf_core::read_table("book.xlsx", bytes, option);
            // JSON object keys are strings, so column 2 is stored under "2". With no guessed
            // column the mapping stays null.
            nlohmann::json mapping;
            if (table)
                for (const auto& [column, kind] : table->guessed_mapping)
                    mapping[std::to_string(column)] = std::string(vcf_core::column_kind_name(kind));
            out["table"].push_back(table ? nlohmann::json{{"rows", rows_json(table->rows)},
                                                          {"sheets", table->sheets},
                                                          {"mapping", mapping},
                                                          {"has_header", table->has_header}}
                                         : error_json(table.error()));
        }
        std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    return 0;
}

// The file is read once before the loop, so a profile of many rounds shows read_table and not the
// disk. A count that atoi reads as 0 does no rounds and still succeeds.
int read_table_times(const std::string& path, int times) {
    const std::string bytes = read_file(path);
    for (int i = 0; i < times; ++i) {
        auto table = vcf_core::read_table(path, bytes, {});
        if (!table) {
            std::cerr << "zelvo-bench: " << path << ": " << table.error().message() << '\n';
            return 1;
        }
        benchmark::DoNotOptimize(table);
    }
    return 0;
}

// The registered benchmarks keep pointers and references into this object, so it must stay alive
// and in place until they have run.
struct Inputs {
    std::string vcf30;
    std::string vcf21;
    std::string csv;
    std::string xlsx;
    std::string xls;
    std::vector<Contact> contacts;
};

// Only registers: the bodies run later, from RunSpecifiedBenchmarks in main. The lists looped over
// here are temporary, so the lambdas copy the pointers out of them, while the texts themselves
// stay in the inputs.
void register_all(const Inputs& in) {
    for (const auto& [name, text] : {std::pair{"parse_vcf/3.0", &in.vcf30}, std::pair{"parse_vcf/2.1", &in.vcf21}}) {
        benchmark::RegisterBenchmark(name, [text](benchmark::State& state) {
            std::size_t cards = 0;
            for (auto _ : state) {
                auto contacts = vcf_core::parse_vcf(*text);
                cards = contacts->size();
                benchmark::DoNotOptimize(contacts);
            }
            state.counters["cards"] = static_cast<double>(cards);
            // The total over all rounds, from which the library derives a rate: 10 rounds over a 2
            // MB text are 20 MB.
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
        });
    }
    // The contacts were parsed before registration, so the timed loop holds the writing alone. The
    // counter is set after the loop, outside the measured time.
    benchmark::RegisterBenchmark("write_vcf", [&in](benchmark::State& state) {
        for (auto _ : state) {
            std::string out = vcf_core::write_vcf(in.contacts);
            benchmark::DoNotOptimize(out);
        }
        state.counters["cards"] = static_cast<double>(in.contacts.size());
    });
    for (const auto& [name, file, bytes] : {std::tuple{"read_table/xlsx", "contacts.xlsx", &in.xlsx},
                                            std::tuple{"read_table/xls", "contacts.xls", &in.xls},
                                            std::tuple{"read_table/csv", "contacts.csv", &in.csv}}) {
        benchmark::RegisterBenchmark(name, [file, bytes](benchmark::State& state) {
            for (auto _ : state) {
                auto table = vcf_core::read_table(file, *bytes, {});
                benchmark::DoNotOptimize(table);
            }
        });
    }
    benchmark::RegisterBenchmark("contacts_to_xlsx", [&in](benchmark::State& state) {
        for (auto _ : state) {
            auto out = vcf_core::contacts_to_xlsx(in.contacts);
            benchmark::DoNotOptimize(out);
        }
        state.counters["cards"] = static_cast<double>(in.contacts.size());
    });
    // Works on the same bytes as read_table/csv, so the two times can be set side by side.
    benchmark::RegisterBenchmark("read_csv", [&in](benchmark::State& state) {
        for (auto _ : state) {
            auto rows = vcf_core::read_csv(in.csv);
            benchmark::DoNotOptimize(rows);
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.csv.size()));
    });
}

}  // namespace

// The special modes are looked for first and return before the benchmark library sees any
// argument. With no argument at all, the usage text is printed and the status is 2.
int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--counts") == 0) return print_counts(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "--dump") == 0) return dump(argc - 2, argv + 2);
    if (argc >= 4 && std::strcmp(argv[1], "--read-table") == 0) return read_table_times(argv[2], std::atoi(argv[3]));
    if (argc >= 4 && std::strcmp(argv[1], "--rows") == 0) return write_rows(argv[2], argv[3]);
    if (argc >= 3 && std::strcmp(argv[1], "--contacts") == 0) return print_contacts(argv[2]);
    if (argc < 2) {
        std::cerr << "usage: zelvo-bench INPUT_DIR [benchmark flags]\n";
        return 2;
    }
    const std::string dir = argv[1];
    // The values follow the member order of Inputs: the CSV comes before the two workbooks.
    // Contacts start empty because they are parsed from the vcf30 member, which must be filled
    // first.
    Inputs in{read_file(dir + "/contacts-30.vcf"), read_file(dir + "/contacts-21.vcf"),
              read_file(dir + "/contacts.csv"),    read_file(dir + "/contacts.xlsx"),
              read_file(dir + "/contacts.xls"),    {}};
    in.contacts = contacts_of(in.vcf30);
    register_all(in);

    // The input folder is ours; the rest goes to the library.
    argv[1] = argv[0];
    // For "zelvo-bench in --benchmark_filter=csv", argc is 3 and rest becomes 2: the library sees
    // the program name, now in slot 1, and the flag.
    int rest = argc - 1;
    benchmark::Initialize(&rest, argv + 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
