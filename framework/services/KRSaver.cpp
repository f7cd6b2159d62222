/*
 * Turns JSON text into encrypted Base64 records in the key-value store and back. Saving pads the
 * text, encrypts it under a key derived from the password and a fresh IV, and stores the result.
 * Loading runs the steps in reverse, converts the text to UTF-8 and parses it. The decryption
 * helpers throw DecryptError, which TryDecrypt turns into false, so LoadJson reports a bad record
 * the same way as a missing one: no value. The member readers at the end serve records that parsed
 * but may hold members of the wrong kind.
 */
#include "framework/services/KRSaver.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/pbkdf2.h>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/store/KeyValueStore.h"

namespace KR {

namespace {

using Bytes = std::vector<std::uint8_t>;
using DesKey = std::array<std::uint8_t, DES_KEY_SIZE>;

// Also the length of the IV and the largest padding length, so the size checks below are all
// stated in this unit.
constexpr std::size_t kBlock = DES_BLOCK_SIZE;

// A decryption step that failed; the message says which one.
struct DecryptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Nettle's CBC functions call the cipher through a pointer that takes an untyped context. This
// wrapper has that signature; calling des_encrypt through a cast function pointer would be
// undefined behaviour.
void DesEncrypt(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

void DesDecrypt(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

KRSaver::IV FreshIV() {
    KRSaver::IV iv{};
    std::size_t filled = 0;
    while (filled < iv.size()) {
        // getrandom may deliver fewer bytes than asked, so the loop asks for the rest: after 3 of
        // 8 bytes, the next call fills 5 starting at offset 3.
        ssize_t n = getrandom(iv.data() + filled, iv.size() - filled, 0);
        if (n < 0) {
            // A signal interrupted the call before it gave any bytes; filled is unchanged, so the
            // same request is repeated.
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "secure random source failed");
        }
        filled += static_cast<std::size_t>(n);
    }
    return iv;
}

// PBKDF2-HMAC-SHA1 with the IV as salt; the 8 bytes are the DES key as they come (parity untouched).
DesKey DeriveKey(std::string_view password, const KRSaver::IV& iv) {
    DesKey key{};
    // Because the IV is the salt, a new IV also gives a new DES key for the same password.
    // Decryption must therefore read the IV from the record before it can derive the key.
    pbkdf2_hmac_sha1(password.size(), reinterpret_cast<const std::uint8_t*>(password.data()),
                     KRSaver::Iterations, iv.size(), iv.data(), key.size(), key.data());
    return key;
}

des_ctx DesContext(const DesKey& key) {
    des_ctx ctx;
    // Weak keys only draw a warning from the library; the schedule is set either way, and the format
    // takes whatever key the derivation gives.
    des_set_key(&ctx, key.data());
    return ctx;
}

std::string ToBase64(const Bytes& blob) {
    // The raw encoder writes no terminator, so the string is sized to exactly the encoded length:
    // 16 bytes give 24 characters.
    std::string text(BASE64_ENCODE_RAW_LENGTH(blob.size()), '\0');
    base64_encode_raw(text.data(), blob.size(), blob.data());
    return text;
}

Bytes FromBase64(std::string_view text) {
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    // This size is an upper bound that leaves room for the decoder, not the real length: 24
    // characters reserve 18 bytes, and the resize below cuts the buffer to the 16 actually
    // decoded.
    Bytes blob(BASE64_DECODE_LENGTH(text.size()));
    std::size_t length = blob.size();
    // The update call refuses characters outside the alphabet, and the final call refuses text
    // that stops in the middle of a group.
    if (!base64_decode_update(&ctx, &length, blob.data(), text.size(), text.data()) ||
        !base64_decode_final(&ctx)) {
        throw DecryptError("the text is not Base64");
    }
    blob.resize(length);
    return blob;
}

// The last byte tells how many bytes to drop, and all of those must hold the same number: three
// text bytes followed by five bytes of 5 give back the three. With no checksum in the format, this
// is the first check that a wrong password is likely to fail, though one can pass it by chance.
Bytes RemovePadding(Bytes plain) {
    std::size_t pad = plain.empty() ? 0 : plain.back();
    if (pad < 1 || pad > kBlock) {
        throw DecryptError("padding is invalid");
    }
    // The start index can't wrap below zero: Decrypt passes at least one whole block, and pad is
    // at most one block.
    for (std::size_t i = plain.size() - pad; i < plain.size(); ++i) {
        if (plain[i] != pad) {
            throw DecryptError("padding is invalid");
        }
    }
    plain.resize(plain.size() - pad);
    return plain;
}

// --- Text decoding: UTF-8 by default; a leading byte-order mark selects UTF-8, UTF-16 or UTF-32 ---

void AppendUtf8(std::string& out, std::uint32_t cp) {
    // Callers have already excluded surrogates and values above 0x10FFFF. Example for the
    // three-byte branch: 0x20AC becomes E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsSurrogate(std::uint32_t cp) {
    return cp >= 0xD800 && cp <= 0xDFFF;
}

// Validates every sequence but returns the input bytes unchanged; the code point is computed only
// for the range checks.
std::string CheckedUtf8(const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n;) {
        std::uint8_t lead = p[i];
        // The high bits of the lead byte give the sequence length. A continuation byte, or a lead
        // of 0xF8 and above, gives 0 and is refused.
        std::size_t len = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
        if (len == 0 || i + len > n) {
            throw DecryptError("the text is not valid UTF-8");
        }
        // The shift keeps just the payload bits of the lead byte: the mask is 0x1F for two bytes,
        // 0x0F for three and 0x07 for four.
        std::uint32_t cp = len == 1 ? lead : lead & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                throw DecryptError("the text is not valid UTF-8");
            }
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Smallest code point that needs each length, indexed by length. It refuses overlong
        // forms: C0 80 decodes to 0, which is below 0x80.
        static constexpr std::uint32_t kMinOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMinOfLength[len] || cp > 0x10FFFF || IsSurrogate(cp)) {
            throw DecryptError("the text is not valid UTF-8");
        }
        i += len;
    }
    return std::string(reinterpret_cast<const char*>(p), n);
}

std::string Utf16ToUtf8(const std::uint8_t* p, std::size_t n, bool bigEndian) {
    if (n % 2 != 0) {
        throw DecryptError("the text is not valid UTF-16");
    }
    auto unit = [&](std::size_t i) -> std::uint32_t {
        return bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]);
    };
    std::string out;
    for (std::size_t i = 0; i < n; i += 2) {
        std::uint32_t cp = unit(i);
        // A high surrogate needs two more bytes after its own unit. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, and the extra step of i skips the low half.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < n) {
            std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // A paired surrogate has been replaced by its code point by now, so what is still in this
        // range stands alone.
        if (IsSurrogate(cp)) {
            throw DecryptError("the text is not valid UTF-16");
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::string Utf32ToUtf8(const std::uint8_t* p, std::size_t n, bool bigEndian) {
    if (n % 4 != 0) {
        throw DecryptError("the text is not valid UTF-32");
    }
    std::string out;
    for (std::size_t i = 0; i < n; i += 4) {
        // The top byte is widened to unsigned before the shift, since 0x80 or more shifted left by
        // 24 doesn't fit a signed int.
        std::uint32_t cp = bigEndian
                               ? (std::uint32_t(p[i]) << 24 | p[i + 1] << 16 | p[i + 2] << 8 | p[i + 3])
                               : (std::uint32_t(p[i + 3]) << 24 | p[i + 2] << 16 | p[i + 1] << 8 | p[i]);
        if (cp > 0x10FFFF || IsSurrogate(cp)) {
            throw DecryptError("the text is not valid UTF-32");
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::string DecodeText(const Bytes& bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    auto startsWith = [&](std::initializer_list<std::uint8_t> mark) {
        return n >= mark.size() && std::equal(mark.begin(), mark.end(), p);
    };
    if (startsWith({0xEF, 0xBB, 0xBF})) {
        return CheckedUtf8(p + 3, n - 3);
    }
    // This test must come before the two-byte FF FE mark, which is a prefix of it; the other way
    // round, UTF-32 little-endian text would be read as UTF-16.
    if (startsWith({0xFF, 0xFE, 0x00, 0x00})) {
        return Utf32ToUtf8(p + 4, n - 4, false);
    }
    if (startsWith({0x00, 0x00, 0xFE, 0xFF})) {
        return Utf32ToUtf8(p + 4, n - 4, true);
    }
    if (startsWith({0xFF, 0xFE})) {
        return Utf16ToUtf8(p + 2, n - 2, false);
    }
    if (startsWith({0xFE, 0xFF})) {
        return Utf16ToUtf8(p + 2, n - 2, true);
    }
    return CheckedUtf8(p, n);
}

// Steps 2 to 6 of decryption; throws DecryptError naming the step that failed.
std::string Decrypt(std::string_view cipherText, std::string_view password) {
    Bytes blob = FromBase64(cipherText);
    // The shortest record is 16 bytes: an 8-byte IV and one cipher block, because padding makes
    // even an empty text fill a block.
    if (blob.size() < 2 * kBlock) {
        throw DecryptError("the stored text is too short");
    }
    KRSaver::IV iv;
    std::copy(blob.begin(), blob.begin() + kBlock, iv.begin());
    std::size_t cipherLength = blob.size() - kBlock;
    if (cipherLength % kBlock != 0) {
        throw DecryptError("the cipher text is not a whole number of blocks");
    }
    des_ctx ctx = DesContext(DeriveKey(password, iv));
    Bytes plain(cipherLength);
    KRSaver::IV chain = iv;
    cbc_decrypt(&ctx, DesDecrypt, kBlock, chain.data(), cipherLength, plain.data(), blob.data() + kBlock);
    // Padding has to go before decoding, as its bytes would otherwise count as text.
    return DecodeText(RemovePadding(std::move(plain)));
}

// An absent text is reported before a bad password when both are wrong.
void CheckArguments(std::optional<std::string_view> plainText, std::optional<std::string_view> password) {
    if (!plainText) {
        throw std::invalid_argument("PlainText NULL");
    }
    if (!password || password->empty()) {
        throw std::invalid_argument("password NULL");
    }
}

}  // namespace

std::string KRSaver::PASSWORD() {
    return engine::Settings::GetString("savePassword");
}

// No separator is added, so "SaveData" gives "kr_savedataSaveData".
std::string KRSaver::KeyOf(std::string_view extend) {
    std::string key(SAVE_FILE_NAME);
    key += extend;
    return key;
}

std::string KRSaver::Encrypt(std::optional<std::string_view> plainText,
                             std::optional<std::string_view> password) {
    // Checked here so that bad arguments fail before random bytes are drawn; EncryptWithIV checks
    // again because it can be called directly.
    CheckArguments(plainText, password);
    return EncryptWithIV(plainText, password, FreshIV());
}

std::string KRSaver::EncryptWithIV(std::optional<std::string_view> plainText,
                                   std::optional<std::string_view> password, const IV& iv) {
    CheckArguments(plainText, password);
    des_ctx ctx = DesContext(DeriveKey(*password, iv));

    // PKCS#7: always 1 to 8 bytes of padding, each holding the padding length.
    std::size_t pad = kBlock - plainText->size() % kBlock;
    // The padding length is what the last block lacks, or a full block when it lacks nothing: 5
    // bytes of text get 3 more, 8 bytes get 8 more.
    Bytes plain(plainText->begin(), plainText->end());
    plain.insert(plain.end(), pad, static_cast<std::uint8_t>(pad));

    // The IV goes in front in the clear, where Decrypt finds it. An 11-byte text pads to 16, makes
    // a 24-byte blob and ends as 32 Base64 characters.
    Bytes blob(iv.size() + plain.size());
    std::copy(iv.begin(), iv.end(), blob.begin());
    // cbc_encrypt overwrites the IV buffer as it chains blocks, so it works on a copy and the
    // caller's IV stays as it was.
    IV chain = iv;
    cbc_encrypt(&ctx, DesEncrypt, kBlock, chain.data(), plain.size(), blob.data() + iv.size(), plain.data());
    return ToBase64(blob);
}

bool KRSaver::TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) {
    // Cleared first so that each failing path leaves it empty; it is assigned only once the whole
    // decryption has succeeded.
    plainText.clear();
    if (cipherText.empty() || password.empty()) {
        return false;
    }
    try {
        plainText = Decrypt(cipherText, password);
        return true;
    } catch (const DecryptError& e) {
        std::fputs(fmt::format("KRSaver: cannot decrypt: {}\n", e.what()).c_str(), stdout);
        std::fflush(stdout);
        return false;
    }
}

void KRSaver::SaveText(std::string_view extend, const std::string& jsonText) {
    std::string key = KeyOf(extend);
    std::string value;
    try {
        value = Encrypt(jsonText, PASSWORD());
    } catch (const std::exception& e) {
        // The stored value stays as it was; only a missing password setting or a broken random source
        // gets here.
        engine::Log::Error(fmt::format("KRSaver: record \"{}\" not saved: {}", key, e.what()));
        return;
    }
    // The flag is cleared after the write, so a failed encryption leaves it set. It is a single
    // flag for all records: saving one clears it whatever the state of the others.
    engine::KeyValueStore::SetString(key, value);
    m_bDirty = false;
}

std::optional<KRSaver::Json> KRSaver::LoadJson(std::string_view extend) {
    std::string key = KeyOf(extend);
    std::string value = engine::KeyValueStore::GetString(key);
    // An empty value means no record, since even an empty text encrypts to a non-empty string.
    if (value.empty()) {
        engine::Log::Info("First load game m_data!");
        return std::nullopt;
    }
    std::string plainText;
    if (!TryDecrypt(value, PASSWORD(), plainText)) {
        engine::Log::Warning(fmt::format("KRSaver: record \"{}\" cannot be decrypted; ignored", key));
        return std::nullopt;
    }
    try {
        // Text that decrypted by chance under a wrong password, or an empty text, normally ends
        // here as a parse error.
        return Json::parse(plainText);
    } catch (const Json::exception& e) {
        RefuseRecord(extend, e.what());
        return std::nullopt;
    }
}

// Only logs; the stored value is left in place.
void KRSaver::RefuseRecord(std::string_view extend, std::string_view reason) {
    engine::Log::Error(fmt::format("KRSaver: record \"{}\" is not readable: {}", KeyOf(extend), reason));
}

// Needed before the member readers: find on a JSON value that isn't an object returns end, so an
// array would pass as a record with all members absent.
void RequireJsonObject(const KRSaver::Json& json, std::string_view record) {
    if (!json.is_object()) {
        throw std::invalid_argument(fmt::format("{} is not a JSON object", record));
    }
}

void ReadJsonMember(const KRSaver::Json& json, const char* name, std::int32_t& field) {
    auto it = json.find(name);
    if (it == json.end()) {
        return;
    }
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // The unsigned case comes first because the parser stores non-negative integers as unsigned,
    // and large ones don't fit int64. So 2147483648 is refused, -2147483648 is accepted, and 1.0
    // is refused as a float.
    bool fits = it->is_number_unsigned()  ? it->get<std::uint64_t>() <= std::uint64_t(hi)
                : it->is_number_integer() ? it->get<std::int64_t>() >= lo && it->get<std::int64_t>() <= hi
                                          : false;
    if (!fits) {
        throw std::invalid_argument(fmt::format("{} is not a 32-bit integer", name));
    }
    field = it->get<std::int32_t>();
}

void ReadJsonMember(const KRSaver::Json& json, const char* name, bool& field) {
    auto it = json.find(name);
    if (it == json.end()) {
        return;
    }
    // Numbers are not converted, so 0 and 1 are refused.
    if (!it->is_boolean()) {
        throw std::invalid_argument(fmt::format("{} is not true or false", name));
    }
    field = it->get<bool>();
}

}  // namespace KR
