// The save cipher: the stored-text format, round trips, and refusal of damaged or foreign texts.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/services/KRSaver.h"

namespace {

using KR::KRSaver;

const std::string kPassword = "vemtrapsoul";
// A fixed IV makes the cipher text repeatable, which a comparison with a known text needs.
const KRSaver::IV kCountingIV = {0, 1, 2, 3, 4, 5, 6, 7};
const std::string kFreshSaveJson = R"({"m_lastLevelPlayed":0})";
const std::string kFreshSaveStored = "AAFQVaVOHeywgGbKbUKxqLKA+QB87rV2uHcEAC4Rkyf=";

// Computes the decoded length from the text alone: 44 characters with one equals sign give 44 / 4
// * 3 - 1 = 32 bytes. The size check in the loop keeps an empty text from being read before its
// start.
std::size_t Base64DecodedSize(const std::string& text) {
    std::size_t pad = 0;
    while (pad < text.size() && text[text.size() - 1 - pad] == '=') {
        ++pad;
    }
    return text.size() / 4 * 3 - pad;
}

// Decrypts, swallowing the failure text that TryDecrypt prints.
bool QuietDecrypt(const std::string& stored, const std::string& password, std::string& plain,
                  std::string* printed = nullptr) {
    // The capture is ended before the result is returned, since only one capture of standard
    // output can be active at a time.
    testing::internal::CaptureStdout();
    bool ok = KRSaver::TryDecrypt(stored, password, plain);
    std::string out = testing::internal::GetCapturedStdout();
    if (printed) {
        *printed = out;
    }
    return ok;
}

// Pins the stored format. A change in key derivation, padding or encoding would still pass the
// round trips but make existing saves unreadable, and this comparison would catch it.
TEST(KRSaverCipher, MatchesTheKnownStoredText) {
    EXPECT_EQ(KRSaver::EncryptWithIV(kFreshSaveJson, kPassword, kCountingIV), kFreshSaveStored);

    std::string plain;
    ASSERT_TRUE(KRSaver::TryDecrypt(kFreshSaveStored, kPassword, plain));
    EXPECT_EQ(plain, kFreshSaveJson);
}

struct RoundTripCase {
    const char* name;
    std::string text;
};

class KRSaverRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(KRSaverRoundTrip, DecryptsToTheSameTextWithTheDocumentedLength) {
    const std::string& text = GetParam().text;
    std::string stored = KRSaver::Encrypt(text, kPassword);

    // IV + PKCS#7-padded cipher text: always 1 to 8 bytes of padding.
    std::size_t blob = 8 + 8 * (text.size() / 8 + 1);
    // Eight characters already fill a block, so a whole block of padding follows: 8 + 8 * (8 / 8 +
    // 1) = 24 bytes. An empty text gives 16.
    EXPECT_EQ(Base64DecodedSize(stored), blob);
    // Base64 rounds up to whole groups of four characters, so 24 bytes become 32 characters and 16
    // become 24.
    EXPECT_EQ(stored.size(), (blob + 2) / 3 * 4);
    EXPECT_EQ(stored.find_first_of("\r\n "), std::string::npos);

    // The old content shows that the output is replaced, which matters most for the empty text.
    std::string plain = "stale";
    ASSERT_TRUE(KRSaver::TryDecrypt(stored, kPassword, plain));
    EXPECT_EQ(plain, text);
}

// The lengths surround the block size: 7 characters get one byte of padding, 8 get eight and 9 get
// seven. The non-ASCII text mixes characters of two, three and four bytes, since lengths are
// counted in bytes.
INSTANTIATE_TEST_SUITE_P(
    Lengths, KRSaverRoundTrip,
    testing::Values(RoundTripCase{"Empty", ""}, RoundTripCase{"Seven", "1234567"},
                    RoundTripCase{"OneBlock", "12345678"}, RoundTripCase{"Nine", "123456789"},
                    RoundTripCase{"Hundred", std::string(100, 'x')},
                    RoundTripCase{"NonAscii", "T\xC3\xB6pfer \xE9\x99\xB6 \xF0\x9F\x8F\xBA"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KRSaverCipher, EveryEncryptionDrawsAFreshIV) {
    std::string a = KRSaver::Encrypt(kFreshSaveJson, kPassword);
    std::string b = KRSaver::Encrypt(kFreshSaveJson, kPassword);
    // Eight bytes are 64 bits, and 11 Base64 characters carry 66, so this prefix covers the whole
    // IV.
    EXPECT_NE(a.substr(0, 11), b.substr(0, 11));  // the first 8 bytes are the IV

    std::string plainA, plainB;
    ASSERT_TRUE(KRSaver::TryDecrypt(a, kPassword, plainA));
    ASSERT_TRUE(KRSaver::TryDecrypt(b, kPassword, plainB));
    EXPECT_EQ(plainA, kFreshSaveJson);
    EXPECT_EQ(plainB, kFreshSaveJson);
}

TEST(KRSaverCipher, AnotherPasswordNeverYieldsTheText) {
    // With fifty tries and at least 45 refusals required, up to five chance passes are tolerated,
    // because each encryption draws a random IV and the count varies between runs.
    int refused = 0;
    for (int i = 0; i < 50; ++i) {
        std::string text = R"({"m_lastLevelPlayed":)" + std::to_string(i) + "}";
        std::string plain;
        if (!QuietDecrypt(KRSaver::Encrypt(text, kPassword), "vemtrapsoum", plain)) {
            EXPECT_EQ(plain, "");
            ++refused;
        } else {
            // A chance pass yields some other text, so success from TryDecrypt alone does not
            // prove that the password was right.
            EXPECT_NE(plain, text);
        }
    }
    // A wrong key passes the padding check only by chance (about 1 in 200 for one padding byte).
    EXPECT_GE(refused, 45);
}

TEST(KRSaverCipher, EncryptRefusesAbsentArguments) {
    // Turns the outcome of a call into text that can be compared. The fallback text matches none
    // of the expected messages, so a call that does not throw fails its check.
    auto message = [](auto call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message([] { KRSaver::Encrypt(std::nullopt, kPassword); }), "PlainText NULL");
    EXPECT_EQ(message([] { KRSaver::Encrypt("x", std::nullopt); }), "password NULL");
    // An empty password is refused like an absent one, whereas an empty plain text is valid and
    // has its own round trip above.
    EXPECT_EQ(message([] { KRSaver::Encrypt("x", ""); }), "password NULL");
    EXPECT_EQ(message([] { KRSaver::EncryptWithIV(std::nullopt, kPassword, kCountingIV); }),
              "PlainText NULL");
}

struct DamagedCase {
    const char* name;
    std::string stored;
    std::string password;
    const char* reason;  // part of what is printed; empty when nothing is printed
};

class KRSaverDamaged : public testing::TestWithParam<DamagedCase> {};

// A refusal must also clear the output, so that a caller who ignores the result does not go on
// with old text. Among the altered padding bytes, 0x00 lies outside the valid range of 1 to 8, and
// 0x02 would need the byte before it to be 0x02 as well, where the text has its closing brace.
TEST_P(KRSaverDamaged, IsRefusedWithEmptyText) {
    std::string plain = "stale";
    std::string printed;
    EXPECT_FALSE(QuietDecrypt(GetParam().stored, GetParam().password, plain, &printed));
    EXPECT_EQ(plain, "");
    // An empty reason is found in any output, so those cases are judged by the refusal and the
    // cleared text alone.
    EXPECT_NE(printed.find(GetParam().reason), std::string::npos) << printed;
}

// Offsets into the known stored text: flipping bits of the second cipher block's last byte flips the
// same bits of the padding byte, which is 0x01 there.
INSTANTIATE_TEST_SUITE_P(
    Inputs, KRSaverDamaged,
    testing::Values(
        DamagedCase{"EmptyText", "", kPassword, ""}, DamagedCase{"EmptyPassword", kFreshSaveStored, "", ""},
        DamagedCase{"NotBase64", "not base64!", kPassword, "not Base64"},
        DamagedCase{"MissingBase64Padding", "AAFQVaVOHeywgGbKbUKxqLKA+QB87rV2uHcEAC4Rkyf", kPassword,
                    "not Base64"},
        DamagedCase{"ShorterThanTheIV", "AAECAw==", kPassword, "too short"},
        DamagedCase{"OnlyTheIV", "AAECAwQFBgc=", kPassword, "too short"},
        DamagedCase{"PartialBlock", "AAARTgPCResBRLqXSD3LSnUQSpOL", kPassword, "whole number of blocks"},
        DamagedCase{"CutInsideABlock", "AAEYQhUALcmmqEtEhGYedXNL+OW90sK2eZrGDA7PsE==", kPassword,
                    "whole number of blocks"},
        DamagedCase{"PaddingZero", "AAJKEoTVCqwgaBrLgEYqaRCN+NY89uY1xApYAD5Bdoj=", kPassword, "padding"},
        DamagedCase{"PaddingNine", "AAVCFcKROcibpJqOmHJdmBJJ+LT02sM1xVzWXY7Ijgi=", kPassword, "padding"},
        DamagedCase{"PaddingTwoOverText", "AARAOnBMOumqzCyXyXEmcMCX+ZN28zB8aJdKUW5Czwk=", kPassword,
                    "padding"},
        DamagedCase{"InvalidUtf8", KRSaver::EncryptWithIV("{\"a\":\"\xC3\x28\"}", kPassword, kCountingIV),
                    kPassword, "UTF-8"},
        DamagedCase{"OverlongUtf8", KRSaver::EncryptWithIV("\xC0\xAF", kPassword, kCountingIV), kPassword,
                    "UTF-8"},
        DamagedCase{"EncodedSurrogate", KRSaver::EncryptWithIV("\xED\xA0\x80", kPassword, kCountingIV),
                    kPassword, "UTF-8"},
        DamagedCase{"OddUtf16",
                    KRSaver::EncryptWithIV(std::string("\xFF\xFE{\0}", 5), kPassword, kCountingIV), kPassword,
                    "UTF-16"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes are encrypted as they stand, and the text is the UTF-8 that must come back.
struct MarkCase {
    const char* name;
    std::string bytes;
    std::string text;
};

class KRSaverByteOrderMark : public testing::TestWithParam<MarkCase> {};

TEST_P(KRSaverByteOrderMark, SelectsTheEncodingAndIsDropped) {
    std::string plain;
    ASSERT_TRUE(KRSaver::TryDecrypt(KRSaver::EncryptWithIV(GetParam().bytes, kPassword, kCountingIV),
                                    kPassword, plain));
    EXPECT_EQ(plain, GetParam().text);
}

// The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer one has to be tried
// first, or the text would be read as UTF-16 with zero characters in it. The pair D83C DFFA must
// be joined into the single character U+1F3FA, four bytes in UTF-8. Explicit lengths are given
// because a string literal would otherwise end at its first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Encodings, KRSaverByteOrderMark,
    testing::Values(MarkCase{"Utf8", "\xEF\xBB\xBF{}", "{}"},
                    MarkCase{"Utf16LittleEndian", std::string("\xFF\xFE{\0\x76\x96}\0", 8), "{\xE9\x99\xB6}"},
                    MarkCase{"Utf16BigEndianPair", std::string("\xFE\xFF\xD8\x3C\xDF\xFA", 6),
                             "\xF0\x9F\x8F\xBA"},
                    MarkCase{"Utf32LittleEndian", std::string("\xFF\xFE\0\0{\0\0\0", 8), "{"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
