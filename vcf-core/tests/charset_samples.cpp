// Test tool for charset_chromium.mjs: decodes a fixed corpus with decode_bytes
// and prints a line per sample: the encoding's name, the bytes and the
// decoded UTF-8 text, the last two in hex. The corpus: every one- and
// two-byte sequence of each multi-byte and Unicode encoding, random longer
// strings built of that encoding's sequences with errors among them, and
// every byte of each single-byte encoding.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "vcf_core/charset.hpp"

using namespace vcf_core;
using enum Encoding;

namespace {

constexpr int random_samples = 3000;

std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

void print(Encoding encoding, std::string_view bytes) {
    const std::string line = std::string(encoding_name(encoding)) + '\t' + hex(bytes) + '\t' +
                             hex(decode_bytes(bytes, encoding)) + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Portable: the distributions of <random> differ between libraries.
struct Random {
    std::mt19937 engine{20240918};
    int below(int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    char byte(int low, int high) { return static_cast<char>(between(low, high)); }
};

// A byte that mostly fits where it stands: with odds of 1 in 6 any byte.
char fitting(Random& r, int low, int high) { return r.below(6) == 0 ? r.byte(0x00, 0xFF) : r.byte(low, high); }

// One piece of a random sample: a character's bytes in the encoding, mostly
// well formed, sometimes cut short, with a wrong byte or a stray one.
std::string piece(Encoding e, Random& r) {
    std::string s;
    switch (r.below(8)) {
    case 0: return std::string(1, r.byte(0x00, 0xFF));
    case 1: return std::string(1, r.byte(0x20, 0x7E));
    default: break;
    }
    switch (e) {
    case gbk:
    case gb18030:
        s += fitting(r, 0x81, 0xFE);
        if (r.below(3) == 0) {
            s += fitting(r, 0x40, 0xFE);
        } else {
            s += fitting(r, 0x30, 0x39);
            s += fitting(r, 0x81, 0xFE);
            s += fitting(r, 0x30, 0x39);
        }
        break;
    case big5:
        s += fitting(r, 0x81, 0xFE);
        s += r.below(2) == 0 ? fitting(r, 0x40, 0x7E) : fitting(r, 0xA1, 0xFE);
        break;
    case euc_jp:
        switch (r.below(3)) {
        case 0:
            s += '\x8E';
            s += fitting(r, 0xA1, 0xDF);
            break;
        case 1:
            s += '\x8F';
            s += fitting(r, 0xA1, 0xFE);
            s += fitting(r, 0xA1, 0xFE);
            break;
        default:
            s += fitting(r, 0xA1, 0xFE);
            s += fitting(r, 0xA1, 0xFE);
            break;
        }
        break;
    case iso_2022_jp: {
        static constexpr std::string_view escapes[] = {"\x1B(B", "\x1B(J", "\x1B(I", "\x1B$@", "\x1B$B"};
        switch (r.below(4)) {
        case 0: s += escapes[r.below(5)]; break;
        case 1:
            s += '\x1B';
            s += r.below(2) == 0 ? '$' : '(';
            s += fitting(r, 0x40, 0x4A);
            break;
        case 2: s += r.below(3) == 0 ? r.byte(0x0E, 0x0F) : '\x1B'; break;
        default:
            s += fitting(r, 0x21, 0x7E);
            s += fitting(r, 0x21, 0x7E);
            break;
        }
        break;
    }
    case shift_jis:
        s += r.below(2) == 0 ? fitting(r, 0x81, 0x9F) : fitting(r, 0xE0, 0xFC);
        s += r.below(2) == 0 ? fitting(r, 0x40, 0x7E) : fitting(r, 0x80, 0xFC);
        break;
    case euc_kr:
        s += fitting(r, 0x81, 0xFE);
        s += fitting(r, 0x41, 0xFE);
        break;
    case utf_8: {
        const int length = r.between(2, 4);
        s += length == 2 ? fitting(r, 0xC2, 0xDF) : length == 3 ? fitting(r, 0xE0, 0xEF) : fitting(r, 0xF0, 0xF4);
        for (int i = 1; i < length && r.below(8) != 0; ++i) s += fitting(r, 0x80, 0xBF);
        break;
    }
    case utf_16le:
    case utf_16be: {
        // Surrogates half of the time, a lone byte now and then.
        const int unit = r.below(2) == 0 ? r.between(0xD800, 0xDFFF) : r.between(0, 0xFFFF);
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        s += e == utf_16be ? high : low;
        if (r.below(10) != 0) s += e == utf_16be ? low : high;
        break;
    }
    default: s += r.byte(0x80, 0xFF); break;
    }
    return s;
}

}  // namespace

int main() {
    constexpr Encoding sequenced[] = {gbk,       gb18030, big5,  euc_jp,   iso_2022_jp,
                                      shift_jis, euc_kr,  utf_8, utf_16be, utf_16le};
    Random random;
    for (const Encoding e : sequenced) {
        for (int a = 0; a < 256; ++a) {
            print(e, std::string(1, static_cast<char>(a)));
            for (int b = 0; b < 256; ++b) print(e, std::string{static_cast<char>(a), static_cast<char>(b)});
        }
        for (int i = 0; i < random_samples; ++i) {
            std::string sample;
            for (int n = random.between(2, 12); n > 0; --n) sample += piece(e, random);
            print(e, sample);
        }
    }
    for (int e = static_cast<int>(ibm866); e <= static_cast<int>(x_mac_cyrillic); ++e)
        for (int a = 0; a < 256; ++a) print(static_cast<Encoding>(e), std::string(1, static_cast<char>(a)));
    for (int a = 0; a < 256; ++a) print(x_user_defined, std::string(1, static_cast<char>(a)));
    return 0;
}
