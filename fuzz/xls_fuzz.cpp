// Any bytes as an XLS file. The workbook stream is stored unpacked, so changes to a
// committed fixture reach the records directly.
#include "workbook_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check_workbook(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
