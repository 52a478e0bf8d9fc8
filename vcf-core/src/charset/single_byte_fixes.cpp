// Differences between the standard's indexes and the ICU tables: KOI8-U is
// the standard's KOI8-RU variant, ICU fills some holes with private-use or
// look-alike characters, and ISO-8859-16 (missing from ICU's data) is spelt
// out against its ISO-8859-1 base.
#include "charset/single_byte_fixes.hpp"

namespace vcf_core {

namespace {

using enum Encoding;

constexpr ByteFix fixes[] = {
    {koi8_u, 0xAE, 0x045E}, {koi8_u, 0xBE, 0x040E},

    {windows_874, 0xDB, 0xFFFD}, {windows_874, 0xDC, 0xFFFD}, {windows_874, 0xDD, 0xFFFD},
    {windows_874, 0xDE, 0xFFFD}, {windows_874, 0xFC, 0xFFFD}, {windows_874, 0xFD, 0xFFFD},
    {windows_874, 0xFE, 0xFFFD}, {windows_874, 0xFF, 0xFFFD},

    {windows_1253, 0xAA, 0xFFFD},

    {windows_1255, 0xCA, 0x05BA},

    {iso_8859_16, 0xA1, 0x0104}, {iso_8859_16, 0xA2, 0x0105}, {iso_8859_16, 0xA3, 0x0141},
    {iso_8859_16, 0xA4, 0x20AC}, {iso_8859_16, 0xA5, 0x201E}, {iso_8859_16, 0xA6, 0x0160},
    {iso_8859_16, 0xA8, 0x0161}, {iso_8859_16, 0xAA, 0x0218}, {iso_8859_16, 0xAC, 0x0179},
    {iso_8859_16, 0xAE, 0x017A}, {iso_8859_16, 0xAF, 0x017B}, {iso_8859_16, 0xB2, 0x010C},
    {iso_8859_16, 0xB3, 0x0142}, {iso_8859_16, 0xB4, 0x017D}, {iso_8859_16, 0xB5, 0x201D},
    {iso_8859_16, 0xB8, 0x017E}, {iso_8859_16, 0xB9, 0x010D}, {iso_8859_16, 0xBA, 0x0219},
    {iso_8859_16, 0xBC, 0x0152}, {iso_8859_16, 0xBD, 0x0153}, {iso_8859_16, 0xBE, 0x0178},
    {iso_8859_16, 0xBF, 0x017C}, {iso_8859_16, 0xC3, 0x0102}, {iso_8859_16, 0xC5, 0x0106},
    {iso_8859_16, 0xD0, 0x0110}, {iso_8859_16, 0xD1, 0x0143}, {iso_8859_16, 0xD5, 0x0150},
    {iso_8859_16, 0xD7, 0x015A}, {iso_8859_16, 0xD8, 0x0170}, {iso_8859_16, 0xDD, 0x0118},
    {iso_8859_16, 0xDE, 0x021A}, {iso_8859_16, 0xE3, 0x0103}, {iso_8859_16, 0xE5, 0x0107},
    {iso_8859_16, 0xF0, 0x0111}, {iso_8859_16, 0xF1, 0x0144}, {iso_8859_16, 0xF5, 0x0151},
    {iso_8859_16, 0xF7, 0x015B}, {iso_8859_16, 0xF8, 0x0171}, {iso_8859_16, 0xFD, 0x0119},
    {iso_8859_16, 0xFE, 0x021B},
};

}  // namespace

std::span<const ByteFix> single_byte_fixes() { return fixes; }

}  // namespace vcf_core
