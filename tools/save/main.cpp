// potwise-save: encrypts and decrypts save-store texts from the command line.
//   potwise-save encrypt --password P [--iv HEX16]   plain text on stdin -> stored text on stdout
//   potwise-save decrypt --password P                stored text on stdin -> plain text on stdout
// One trailing newline of the input is dropped; decrypt exits 1 when the text can't be decrypted.
// Standard output carries only the result; every reason goes to standard error.

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "framework/services/KRSaver.h"

namespace {

std::string ReadInput() {
    std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<KR::KRSaver::IV> ParseIV(const std::string& hex) {
    KR::KRSaver::IV iv{};
    if (hex.size() != 2 * iv.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < iv.size(); ++i) {
        int hi = HexDigit(hex[2 * i]);
        int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        iv[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return iv;
}

int RunEncrypt(const std::string& password, const std::string& ivHex) {
    std::string plain = ReadInput();
    try {
        if (ivHex.empty()) {
            std::cout << KR::KRSaver::Encrypt(plain, password) << '\n';
            return 0;
        }
        std::optional<KR::KRSaver::IV> iv = ParseIV(ivHex);
        if (!iv) {
            std::cerr << "potwise-save: --iv needs exactly 16 hex digits\n";
            return 2;
        }
        std::cout << KR::KRSaver::EncryptWithIV(plain, password, *iv) << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "potwise-save: " << e.what() << '\n';
        return 2;
    }
}

// The save store writes why a text cannot be decrypted to the process's standard output; here that
// stream carries the plain text, so the call runs with standard output pointed at standard error.
bool DecryptReasonsToStderr(const std::string& cipher, const std::string& password, std::string& plain) {
    std::cout.flush();
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    if (saved < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        if (saved >= 0)
            close(saved);
        return KR::KRSaver::TryDecrypt(cipher, password, plain);
    }
    const bool ok = KR::KRSaver::TryDecrypt(cipher, password, plain);
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return ok;
}

int RunDecrypt(const std::string& password) {
    const std::string cipher = ReadInput();
    if (cipher.empty()) {
        std::cerr << "potwise-save: nothing to decrypt on standard input\n";
        return 1;
    }
    if (password.empty()) {
        std::cerr << "potwise-save: --password is empty\n";
        return 1;
    }
    std::string plain;
    if (!DecryptReasonsToStderr(cipher, password, plain)) {
        return 1;
    }
    std::cout << plain << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);

    CLI::App app{"Encrypts and decrypts the save store's record texts."};
    app.require_subcommand(1);
    std::string password;
    std::string ivHex;

    CLI::App* encrypt = app.add_subcommand("encrypt", "plain text on stdin -> stored text on stdout");
    encrypt->add_option("--password", password, "save password")->required();
    encrypt->add_option("--iv", ivHex, "IV as 16 hex digits (default: fresh and random)");

    CLI::App* decrypt = app.add_subcommand("decrypt", "stored text on stdin -> plain text on stdout");
    decrypt->add_option("--password", password, "save password")->required();

    CLI11_PARSE(app, argc, argv);

    if (encrypt->parsed()) {
        return RunEncrypt(password, ivHex);
    }
    return RunDecrypt(password);
}
