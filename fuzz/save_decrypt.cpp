// The encrypted save store against arbitrary stored texts: decrypting must refuse or succeed, never
// crash; whatever plain text a record decrypts to must be parsed into the record or refused; and any
// UTF-8 text encrypted under a password must decrypt back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreText.h"
#include "framework/services/KRSaver.h"
#include "framework/services/LineLinksData.h"
#include "framework/services/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEchoToStderr(false);
        // Refusals are written to standard output by design; the fuzzer has no use for them.
        return std::freopen("/dev/null", "w", stdout) != nullptr;
    }();
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The first byte picks a password length from the rest; the remainder is the text.
    const size_t split = size == 0 ? 0 : std::min<size_t>(data[0] % 16, size - 1);
    const std::string password = size == 0 ? std::string() : bytes.substr(1, split);
    const std::string text = size == 0 ? std::string() : bytes.substr(1 + split);

    std::string plain;
    if (!KR::KRSaver::TryDecrypt(text, password, plain) && !plain.empty())
        std::abort();  // a failed decrypt leaves the plain text empty

    // Plain texts come back as UTF-8 (a leading byte-order mark picks the encoding and is dropped), so
    // only such texts come back byte for byte.
    if (!password.empty() && engine::IsValidUtf8(text) && text.rfind("\xEF\xBB\xBF", 0) != 0) {
        std::string back;
        if (!KR::KRSaver::TryDecrypt(KR::KRSaver::Encrypt(text, password), password, back) || back != text)
            std::abort();
    }

    // The text as the JSON of stored records: encrypted under the configured password, then loaded.
    const std::string json = KR::KRSaver::Encrypt(text, KR::KRSaver::PASSWORD());
    engine::KeyValueStore::SetString(KR::KRSaver::KeyOf(KR::SaveData::TAG), json);
    engine::KeyValueStore::SetString(KR::KRSaver::KeyOf(KR::LineLinksData::TAG), json);
    (void)KR::KRSaver::Load<KR::SaveData>(KR::SaveData::TAG);
    (void)KR::KRSaver::Load<KR::LineLinksData>(KR::LineLinksData::TAG);
    // Stored texts that are not ciphers at all.
    engine::KeyValueStore::SetString(KR::KRSaver::KeyOf(KR::SaveData::TAG), text);
    (void)KR::KRSaver::Load<KR::SaveData>(KR::SaveData::TAG);
    return 0;
}
