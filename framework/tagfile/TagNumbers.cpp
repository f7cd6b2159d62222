/*
 * Converts between number text and integers or floats without depending on the program's locale.
 * Integers are trimmed, checked to be a sign and digits, and left to from_chars for the range.
 * Floats are first compared with the special words, then rewritten by NormalizeFloat into a form
 * from_chars takes, read as double and narrowed after a range check. Text that does not fit yields
 * nullopt, and the caller picks the fallback value.
 */
#include "framework/tagfile/TagNumbers.h"

#include <fmt/format.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/tagfile/TagChars.h"

namespace KR {
namespace {

bool IsNumberWhiteSpace(char c) {
    return (c >= '\t' && c <= '\r') || c == ' ';
}

std::string_view TrimNumber(std::string_view text) {
    while (!text.empty() && IsNumberWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsNumberWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Empty text fails, which is what rejects a bare sign and an exponent without digits.
bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Sign and digits of an integer; from_chars does the range check.
template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
    text = TrimNumber(text);
    bool negative = false;
    // The sign comes off for the digit check, and a "+" stays off because from_chars does not
    // accept one in front. One sign is taken, so "--5" fails; so does "1,000", as grouping is for
    // floats.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!AllDigits(text))
        return std::nullopt;

    // Parse with the sign attached so that the most negative value stays in range.
    std::string digits = negative ? "-" : "";
    // For int32_t, "2147483648" is too large but "-2147483648" fits.
    digits.append(text);
    T value{};
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // For unsigned types from_chars takes no "-", so "-5" gets no value here and then fails the
    // zero test below.
    if (ec == std::errc() && end == digits.data() + digits.size())
        return value;
    // "-0" is zero even for unsigned numbers.
    if (negative && text.find_first_not_of('0') == std::string_view::npos)
        return T{0};
    return std::nullopt;
}

// "+NaN" and "Inf" match nothing here and then fail in NormalizeFloat, which takes no letters but
// the exponent's.
std::optional<float> ParseSpecialFloat(std::string_view text) {
    if (EqualsIgnoreCase(text, "Infinity") || EqualsIgnoreCase(text, "+Infinity")) {
        return std::numeric_limits<float>::infinity();
    }
    if (EqualsIgnoreCase(text, "-Infinity"))
        return -std::numeric_limits<float>::infinity();
    if (EqualsIgnoreCase(text, "NaN"))
        return std::numeric_limits<float>::quiet_NaN();
    return std::nullopt;
}

// Rewrites [sign]digits[,digits...][.digits][(e|E)[sign]digits] into plain form for from_chars;
// false when the text has another shape.
bool NormalizeFloat(std::string_view text, std::string& out) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            out.push_back('-');
        ++i;
    }
    size_t mantissaDigits = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            out.push_back(c);
            ++mantissaDigits;
        } else if (c == ',' && mantissaDigits > 0) {
            // Commas are dropped wherever they follow a digit of the integer part, without
            // counting groups: "1,234.5" becomes "1234.5" and "1,2" becomes "12".
            continue;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        out.push_back('.');
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            out.push_back(text[i]);
            ++mantissaDigits;
        }
    }
    // The digits of both parts count together: ".5" and "5." pass, "." and "e5" do not.
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            if (text[i] == '-')
                out.push_back('-');
            ++i;
        }
        if (!AllDigits(text.substr(i)))
            return false;
        out.append(text.substr(i));
        i = text.size();
    }
    // Leftover characters mean another shape: "1.5f" stops at the f.
    return i == text.size();
}

}  // namespace

std::optional<int32_t> ParseTagInt32(std::string_view text) {
    return ParseInteger<int32_t>(text);
}
std::optional<uint32_t> ParseTagUInt32(std::string_view text) {
    return ParseInteger<uint32_t>(text);
}
std::optional<int64_t> ParseTagInt64(std::string_view text) {
    return ParseInteger<int64_t>(text);
}

std::optional<float> ParseTagFloat(std::string_view text) {
    text = TrimNumber(text);
    if (auto special = ParseSpecialFloat(text))
        return special;

    std::string plain;
    if (!NormalizeFloat(text, plain))
        return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports both ends of the range alike; strtod in the C locale tells them apart.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        // The explicit C locale keeps "." as the decimal point whatever setlocale chose. "1e400"
        // comes back infinite and fails; "1e-400" comes back as 0 and succeeds.
        const double approx = strtod_l(plain.c_str(), nullptr, cLocale);
        if (std::isinf(approx) || std::fabs(approx) >= 1.0)
            return std::nullopt;
        return static_cast<float>(approx);
    }
    if (ec != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    // "1e39" is a fine double but beyond float, where the cast below would have no defined result.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(value);
}

std::string FormatTagFloat(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    std::string text = fmt::format("{}", value);
    // 1e20 is formatted as "1e+20" and leaves as "1e20"; a negative exponent has no plus and stays
    // as it is.
    const size_t plus = text.find("e+");
    if (plus != std::string::npos)
        text.erase(plus + 1, 1);
    return text;
}

}  // namespace KR
