// Any bytes as vCard text: a result or one of the two limits, and every
// contact read is valid UTF-8 with content.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vcf_core/text.hpp"
#include "vcf_core/utf8.hpp"
#include "vcf_core/vcf.hpp"

using namespace vcf_core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto contacts = parse_vcf(text);
    if (!contacts) {
        const ErrorKind kind = contacts.error().kind();
        if (kind != ErrorKind::VcfLineTooLong && kind != ErrorKind::TooManyContacts) std::abort();
        return 0;
    }
    for (const Contact& c : *contacts) {
        if (!has_content(c)) std::abort();
        for (const std::string* field :
             {&c.first_name, &c.last_name, &c.full_name, &c.phone, &c.extension, &c.email, &c.organization, &c.note})
            if (!utf8::is_valid(*field)) std::abort();
    }
    return 0;
}
