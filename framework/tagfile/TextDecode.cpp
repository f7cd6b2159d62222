/*
 * Turns the raw bytes of a text file into UTF-8. DecodeText checks the leading bytes for a mark,
 * strips it and hands the rest to one of three converters. The UTF-16 and UTF-32 converters
 * assemble code points and let AppendUtf8 encode them, while the UTF-8 converter copies the
 * sequences that ValidUtf8Length accepts. No error is reported: what cannot be decoded becomes
 * U+FFFD and decoding goes on.
 */
#include "framework/tagfile/TextDecode.h"

#include <cstdint>

namespace KR {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Surrogates and values above 0x10FFFF are replaced here, so the converters may pass on raw units
// unchecked. Example: U+20AC is below 0x10000 and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = REPLACEMENT;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Plain char may be signed; without the cast, bytes from 0x80 up would turn negative and spoil the
// comparisons and shifts.
uint8_t Byte(std::string_view s, size_t i) {
    return static_cast<uint8_t>(s[i]);
}

// Length of the valid UTF-8 sequence at i, or 0.
size_t ValidUtf8Length(std::string_view s, size_t i) {
    const uint8_t b = Byte(s, i);
    if (b < 0x80)
        return 1;
    size_t length = 0;
    char32_t min = 0;
    // C0 and C1 could only start overlong two-byte forms, so the range begins at C2.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    // Keeps the payload bits of the lead byte: the mask is 0x1F for length 2, 0x0F for 3 and 0x07
    // for 4.
    char32_t cp = b & (0x3F >> (length - 1));
    for (size_t k = 1; k < length; ++k) {
        const uint8_t c = Byte(s, i + k);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects what the lead byte alone cannot: E0 80 80 gives 0, below min 0x800, and F4 90 80 80
    // gives 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

std::string FromUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t length = ValidUtf8Length(s, i);
        if (length == 0) {
            AppendUtf8(out, REPLACEMENT);
            // Only one byte is skipped, so a valid character right after a broken lead byte is not
            // swallowed.
            ++i;
        } else {
            out.append(s.substr(i, length));
            i += length;
        }
    }
    return out;
}

char32_t Unit16(std::string_view s, size_t i, bool big) {
    return big ? (Byte(s, i) << 8 | Byte(s, i + 1)) : (Byte(s, i + 1) << 8 | Byte(s, i));
}

std::string FromUtf16(std::string_view s, bool big) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    for (; i + 1 < s.size(); i += 2) {
        const char32_t unit = Unit16(s, i, big);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < s.size()) {
            const char32_t low = Unit16(s, i + 2, big);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Example: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, unit);  // a lone surrogate becomes U+FFFD
    }
    // An odd byte is left at the end.
    if (i < s.size())
        AppendUtf8(out, REPLACEMENT);
    return out;
}

std::string FromUtf32(std::string_view s, bool big) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    for (; i + 3 < s.size(); i += 4) {
        const char32_t cp =
            big ? (char32_t(Byte(s, i)) << 24 | Byte(s, i + 1) << 16 | Byte(s, i + 2) << 8 | Byte(s, i + 3))
                : (char32_t(Byte(s, i + 3)) << 24 | Byte(s, i + 2) << 16 | Byte(s, i + 1) << 8 | Byte(s, i));
        AppendUtf8(out, cp);
    }
    // One to three leftover bytes give a single U+FFFD.
    if (i < s.size())
        AppendUtf8(out, REPLACEMENT);
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string DecodeText(std::string_view bytes) {
    using namespace std::string_view_literals;
    // Must come before the FF FE test, because this mark begins with those two bytes. The sv
    // suffix keeps the zero bytes that a plain C string would end at.
    if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv))
        return FromUtf32(bytes.substr(4), false);
    if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv))
        return FromUtf32(bytes.substr(4), true);
    if (StartsWith(bytes, "\xEF\xBB\xBF"sv))
        return FromUtf8(bytes.substr(3));
    if (StartsWith(bytes, "\xFF\xFE"sv))
        return FromUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF"sv))
        return FromUtf16(bytes.substr(2), true);
    return FromUtf8(bytes);
}

}  // namespace KR
