// Any bytes as an XLSX package, or as its first sheet and its shared strings inside a committed one.
#include "package_parts.hpp"
#include "workbook_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string fixture = read_fixture("types_gnumeric.xlsx");
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_workbook(package_of(input, fixture, "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"));
    return 0;
}
