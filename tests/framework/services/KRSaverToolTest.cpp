// The potwise-save tool through its binary, and the stored format against the openssl command line
// (a second, independent DES-CBC and PBKDF2-HMAC-SHA1).

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "framework/services/KRSaver.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using KR::KRSaver;

const std::string kTool = std::string(POTWISE_BIN_DIR) + "/potwise-save";

// An exit code of -1 means that the command did not end normally.
struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A private directory for the files of one test. The streams of a command go through files with
// fixed names that the next run overwrites, so Run returns their contents as strings and not as
// paths.
class Scratch {
  public:
    Scratch() : m_dir(m_tmp.Path()) {}

    std::string Write(const std::string& name, const std::string& bytes) const {
        fs::path p = m_dir / name;
        // The stream is closed at the end of the statement, so the bytes are on disk before a
        // command reads them; binary mode keeps them unchanged.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs a shell command with the given standard input; captures standard output.
    Result Run(const std::string& command, const std::string& input = "") const {
        std::string in = Write("stdin", input);
        std::string out = (m_dir / "stdout").string();
        std::string err = (m_dir / "stderr").string();
        // The shell applies these redirections to the last command in the string, so a pipeline
        // passed in would not get its input at the front.
        int status = std::system((command + " < '" + in + "' > '" + out + "' 2> '" + err + "'").c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out), Read(err)};
    }

  private:
    // Members are initialised in the order of declaration, and m_dir takes its path from this one,
    // so it has to come first.
    testsupport::TempDir m_tmp;
    fs::path m_dir;
};

// Writes two lower-case digits per byte, high half first, so 0x1f becomes 1f and a small value
// keeps its leading zero.
std::string ToHex(const KRSaver::IV& iv) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (auto b : iv) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

TEST(KRSaverTool, EncryptsWithAGivenIVToTheKnownText) {
    Scratch scratch;
    Result r = scratch.Run(kTool + " encrypt --password vemtrapsoul --iv 0001020304050607",
                           "{\"m_lastLevelPlayed\":0}\n");
    EXPECT_EQ(r.exitCode, 0);
    // This is the text for the JSON without its line break, so the tool drops the final newline of
    // its input before encrypting and adds one to its output.
    EXPECT_EQ(r.out, "AAECAwQFBgchmGgFiUKukEHU+DY60iN1oLkCHO9Rlds=\n");
}

TEST(KRSaverTool, RoundTripsThroughFreshIVs) {
    Scratch scratch;
    const std::string text = "{\"m_saveLvl\":-1,\"name\":\"T\xC3\xB6pfer\"}";
    // One input ends in a newline and the other does not. Decrypting the first gives back exactly
    // one newline, so it was not stored as part of the text.
    Result a = scratch.Run(kTool + " encrypt --password vemtrapsoul", text + "\n");
    Result b = scratch.Run(kTool + " encrypt --password vemtrapsoul", text);
    ASSERT_EQ(a.exitCode, 0);
    ASSERT_EQ(b.exitCode, 0);
    EXPECT_NE(a.out, b.out);

    Result plain = scratch.Run(kTool + " decrypt --password vemtrapsoul", a.out);
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out, text + "\n");
}

TEST(KRSaverTool, RefusesWhatItCannotDo) {
    Scratch scratch;
    const std::string stored = "AAECAwQFBgchmGgFiUKukEHU+DY60iN1oLkCHO9Rlds=\n";
    // A refusal says why on standard error and leaves standard output empty.
    for (auto [password, input] :
         {std::pair{"vemtrapsoum", stored}, std::pair{"vemtrapsoul", std::string("not base64\n")},
          std::pair{"vemtrapsoul", std::string("\n")}}) {
        Result r = scratch.Run(kTool + " decrypt --password " + password, input);
        EXPECT_EQ(r.exitCode, 1) << input;
        EXPECT_EQ(r.out, "") << input;
        EXPECT_NE(r.err, "") << input;
    }
    // An IV needs exactly 16 hex digits: the first call gives four, and the second ends in a
    // letter that is no hex digit. The third call leaves out the password.
    EXPECT_NE(scratch.Run(kTool + " encrypt --password vemtrapsoul --iv 0001", "x").exitCode, 0);
    EXPECT_NE(scratch.Run(kTool + " encrypt --password vemtrapsoul --iv 000102030405060g", "x").exitCode, 0);
    EXPECT_NE(scratch.Run(kTool + " encrypt", "x").exitCode, 0);
}

class KRSaverOpenSsl : public testing::Test {
  protected:
    // Tries both openssl commands with dummy values before a test depends on them. Without them
    // the tests fail and are not skipped, so a machine that lacks the tool can't appear to have
    // checked the format.
    void SetUp() override {
        const char* probe =
            "openssl enc -des-cbc -provider legacy -provider default -K 0000000000000000 -iv "
            "0000000000000000 "
            "< /dev/null > /dev/null 2>&1 && openssl kdf -keylen 8 -kdfopt digest:SHA1 -kdfopt pass:x "
            "-kdfopt hexsalt:00 -kdfopt iter:1 PBKDF2 > /dev/null 2>&1";
        if (std::system(probe) != 0) {
            FAIL() << "openssl with the legacy provider (single DES) and `openssl kdf` is not available: "
                      "install the packages in deps/debian-packages.txt";
        }
    }

    // PBKDF2-HMAC-SHA1 by openssl, as 16 hex digits.
    std::string OpenSslKey(const std::string& password, const KRSaver::IV& iv) {
        // The IV doubles as the salt, so the key depends on it: 5 rounds yield the 8 bytes of a
        // single DES key.
        Result r = m_scratch.Run("openssl kdf -keylen 8 -kdfopt digest:SHA1 -kdfopt pass:" + password +
                                 " -kdfopt hexsalt:" + ToHex(iv) + " -kdfopt iter:5 PBKDF2");
        std::string hex;
        for (char c : r.out) {
            // openssl prints the key as upper-case pairs with colons between them, so only the hex
            // digits are kept, in lower case.
            if (std::isxdigit(static_cast<unsigned char>(c))) {
                hex += static_cast<char>(std::tolower(c));
            }
        }
        return hex;
    }

    // Empty flags encrypt and -d decrypts. openssl applies the same PKCS#7 padding by default,
    // which is what makes the bytes comparable.
    std::string OpenSslDes(const std::string& flags, const std::string& key, const KRSaver::IV& iv,
                           const std::string& input) {
        return m_scratch
            .Run("openssl enc -des-cbc " + flags + " -provider legacy -provider default -K " + key + " -iv " +
                     ToHex(iv),
                 input)
            .out;
    }

    Scratch m_scratch;
};

TEST_F(KRSaverOpenSsl, WeWriteWhatOpenSslWritesAndItReadsWhatWeWrite) {
    // The fixed seed gives the same IVs on each run, so a mismatch can be reproduced.
    std::mt19937 rng(1234);
    for (std::string text : {std::string(), std::string("{\"m_lastLevelPlayed\":0}"), std::string(8, 'k'),
                             std::string("\xE9\x99\xB6\xE5\x99\xA8 pot, fired and sprayed.")}) {
        SCOPED_TRACE(text);
        KRSaver::IV iv;
        for (auto& b : iv) {
            b = static_cast<std::uint8_t>(rng());
        }
        std::string key = OpenSslKey("vemtrapsoul", iv);
        // Eight bytes make 16 digits; a failed openssl call would leave the key empty and is
        // caught here.
        ASSERT_EQ(key.size(), 16u);

        // openssl -> us: same bytes for the same IV, and we decrypt its output.
        std::string blob(iv.begin(), iv.end());
        blob += OpenSslDes("", key, iv, text);
        // The -A option keeps the Base64 on one line without a line break, as our own encoder
        // writes it.
        std::string theirs = m_scratch.Run("openssl base64 -A", blob).out;
        EXPECT_EQ(KRSaver::EncryptWithIV(text, "vemtrapsoul", iv), theirs);
        std::string plain;
        ASSERT_TRUE(KRSaver::TryDecrypt(theirs, "vemtrapsoul", plain));
        EXPECT_EQ(plain, text);

        // us (fresh IV) -> openssl.
        std::string ours = KRSaver::Encrypt(text, "vemtrapsoul");
        std::string raw = m_scratch.Run("openssl base64 -d -A", ours).out;
        // The shortest valid blob is 8 bytes of IV and one block, and the copy and substr below
        // rely on that length.
        ASSERT_GE(raw.size(), 16u);
        KRSaver::IV ourIV;
        std::copy(raw.begin(), raw.begin() + 8, ourIV.begin());
        // The key is derived again because the new IV is also a new salt; the key from above would
        // not decrypt this text.
        EXPECT_EQ(OpenSslDes("-d", OpenSslKey("vemtrapsoul", ourIV), ourIV, raw.substr(8)), text);
    }
}

}  // namespace
