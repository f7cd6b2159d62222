#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace KR {

// Encrypted save records. A record is written as compact JSON, encrypted with DES-CBC under a key
// derived from the save password and a fresh IV, and kept as Base64 text in the key-value store:
//   Base64( IV[8] || DES-CBC-PKCS#7( JSON ) ),  key = PBKDF2-HMAC-SHA1(password, salt = IV, 5, 8 bytes).
// The layout has no header or checksum, so any implementation of the same primitives reads it.
class KRSaver {
  public:
    using Json = nlohmann::ordered_json;
    using IV = std::array<std::uint8_t, 8>;

    static constexpr std::string_view SAVE_FILE_NAME = "kr_savedata";
    static constexpr int Iterations = 5;

    // The save password: the "savePassword" application setting.
    static std::string PASSWORD();

    // Stores the record's encrypted JSON under SAVE_FILE_NAME + extend.
    template <class T>
    static void Save(const T& obj, std::string_view extend = "") {
        SaveText(extend, ToJsonText(obj));
    }

    // The record stored under SAVE_FILE_NAME + extend, or nullptr when there is none or it can't be read.
    // Members missing from the stored JSON keep the record's defaults.
    template <class T>
    static std::unique_ptr<T> Load(std::string_view extend = "") {
        std::optional<Json> json = LoadJson(extend);
        if (!json) {
            return nullptr;
        }
        try {
            auto record = std::make_unique<T>();
            json->get_to(*record);
            return record;
        } catch (const std::exception& e) {
            RefuseRecord(extend, e.what());
            return nullptr;
        }
    }

    // The text Save would store for obj.
    template <class T>
    static std::string GetStringData(const T& obj) {
        return Encrypt(ToJsonText(obj), PASSWORD());
    }

    // Throws std::invalid_argument ("PlainText NULL" / "password NULL") for an absent text or an
    // absent or empty password. The empty text itself is a valid plain text.
    static std::string Encrypt(std::optional<std::string_view> plainText,
                               std::optional<std::string_view> password);
    // The same with a chosen IV instead of a fresh one (tools and format checks).
    static std::string EncryptWithIV(std::optional<std::string_view> plainText,
                                     std::optional<std::string_view> password, const IV& iv);
    // On failure writes the reason to standard output, leaves plainText empty and returns false.
    static bool TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText);

    static void SetDirty(bool bB) { m_bDirty = bB; }
    static bool IsDirty() { return m_bDirty; }

    // Storage key of a record: SAVE_FILE_NAME followed directly by extend.
    static std::string KeyOf(std::string_view extend);

  private:
    template <class T>
    static std::string ToJsonText(const T& obj) {
        Json json = obj;
        return json.dump();
    }

    static void SaveText(std::string_view extend, const std::string& jsonText);
    static std::optional<Json> LoadJson(std::string_view extend);
    static void RefuseRecord(std::string_view extend, std::string_view reason);

    static inline bool m_bDirty = true;
};

// Member readers for the records' from_json: an absent member keeps the field's current value; a member
// of the wrong kind (or an integer outside 32 bits) throws, which makes the whole record unreadable.
void RequireJsonObject(const KRSaver::Json& json, std::string_view record);
void ReadJsonMember(const KRSaver::Json& json, const char* name, std::int32_t& field);
void ReadJsonMember(const KRSaver::Json& json, const char* name, bool& field);

}  // namespace KR
