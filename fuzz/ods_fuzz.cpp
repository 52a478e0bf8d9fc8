// Any bytes as an ODS package, or as its content inside a committed one.
#include "package_parts.hpp"
#include "workbook_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string fixture = read_fixture("two_sheets.ods");
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_workbook(package_of(input, fixture, "content.xml", nullptr));
    return 0;
}
