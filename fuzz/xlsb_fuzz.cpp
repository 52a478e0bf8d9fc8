// Any bytes as an XLSB package, or as its first sheet and its shared strings inside a committed one.
#include "package_parts.hpp"
#include "workbook_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string fixture = read_fixture("two_sheets.xlsb");
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_workbook(package_of(input, fixture, "xl/worksheets/sheet1.bin", "xl/sharedStrings.bin"));
    return 0;
}
