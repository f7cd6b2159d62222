/*
 * Loads a tag tree from a file, a resource or a string, looks up entries in it and saves it as
 * text. The loads meet in Parse, which empties the root and then lets it read the text; file and
 * resource content is decoded first. Saving goes from the root to a string and then to disk. Loads
 * and saves return 0 for success and 1 for failure, and failures log a warning.
 */
#include "framework/tagfile/TagFile.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "framework/tagfile/TagText.h"
#include "framework/tagfile/TagWriter.h"
#include "framework/tagfile/TextDecode.h"

namespace KR {
namespace {

std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    // file_size reports an error as the largest possible value as well as through ec, so a failed
    // query is rejected here too.
    if (std::filesystem::file_size(path, ec) > kMaxTagFileBytes || ec) {
        engine::Log::Warning(
            fmt::format("TagFile: \"{}\" is larger than {} MiB", path.string(), kMaxTagFileBytes >> 20));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

template <typename T>
T* Mutable(const T* node) {
    return const_cast<T*>(node);
}

}  // namespace

TagFile::TagFile() : m_root(std::make_unique<TagDir>("TagFile")) {}

int TagFile::Parse(std::string text, std::string_view source) {
    // Lines and sub-directories handed out earlier are destroyed here. The root object survives
    // and keeps its old name and attribute until a new header is read.
    m_root->Clear();
    m_root->SetParent(nullptr);
    // Resources and strings arrive without passing ReadBytes, so the limit is tested again on the
    // text.
    if (text.size() > kMaxTagFileBytes) {
        engine::Log::Warning(
            fmt::format("TagFile: {} is not read: larger than {} MiB", source, kMaxTagFileBytes >> 20));
        return 1;
    }
    TagText remaining(std::move(text));
    std::string error;
    // Reading stops once the root block closes, so further text after it raises no error.
    if (m_root->ParseRecursive(remaining, &error))
        return 0;
    engine::Log::Warning(fmt::format("TagFile: {} is not a tag file: {}", source, error));
    return 1;
}

int TagFile::Load(const std::string& fileName, bool /*bOkToFail*/, bool /*bAbsolute*/) {
    const auto bytes = ReadBytes(fileName);
    if (!bytes) {
        // Parse is not reached, so the old tree must be dropped here.
        m_root->Clear();
        m_root->SetParent(nullptr);
        engine::Log::Warning(fmt::format("TagFile: cannot read \"{}\"", fileName));
        return 1;
    }
    return Parse(DecodeText(*bytes), fmt::format("\"{}\"", fileName));
}

int TagFile::LoadResource(const std::string& fileName, bool /*bOkToFail*/, bool /*bAbsolute*/) {
    // Resource names may come from data: the asset folders refuse absolute names and "..", and a
    // NUL would cut the name short.
    std::shared_ptr<engine::TextAsset> asset;
    if (!fileName.empty() && fileName.find('\0') == std::string::npos) {
        asset = engine::Resources::Load<engine::TextAsset>(fileName);
    }
    if (!asset) {
        m_root->Clear();
        m_root->SetParent(nullptr);
        engine::Log::Warning(fmt::format("TagFile: no text resource \"{}\"", fileName));
        return 1;
    }
    return Parse(DecodeText(asset->text), fmt::format("resource \"{}\"", fileName));
}

int TagFile::LoadResource(const engine::TextAsset* asset, bool /*bOkToFail*/, bool /*bAbsolute*/) {
    // Null counts as success and leaves the current tree as it was, while a failed load by name
    // empties it.
    if (asset == nullptr)
        return 0;
    return Parse(DecodeText(asset->text), "text asset");
}

int TagFile::LoadFromData(const std::string& data, bool /*bOkToFail*/, bool /*bAbsolute*/) {
    return Parse(data, "data");
}

int TagFile::SaveToString(std::string& out) const {
    std::string error;
    if (WriteTagText(*m_root, out, &error))
        return 0;
    engine::Log::Warning(fmt::format("TagFile: cannot save: {}", error));
    return 1;
}

int TagFile::Save(const std::string& fileName) const {
    std::string text;
    if (SaveToString(text) != 0)
        return 1;
    // Write beside the target and move it into place, so a failed write leaves the old file whole.
    const std::filesystem::path target(fileName);
    std::filesystem::path temporary = target;
    // For "a.tag" this gives "a.tag.tmp" in the same folder, so the rename need not cross file
    // systems.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // close writes out what is still buffered, so testing the stream after it also catches
        // late errors such as a full disk. A failed open ends there too, because write does
        // nothing on a failed stream.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            engine::Log::Warning(fmt::format("TagFile: cannot write \"{}\"", fileName));
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        engine::Log::Warning(fmt::format("TagFile: cannot write \"{}\"", fileName));
        return 1;
    }
    return 0;
}

const TagDir* TagFile::GetDir(std::string_view path, std::optional<std::string_view> attr) const {
    return m_root->GetDir(path, attr);
}

TagDir* TagFile::GetDir(std::string_view path, std::optional<std::string_view> attr) {
    return m_root->GetDir(path, attr);
}

const TagLine* TagFile::GetTag(std::string_view path) const {
    if (path.empty() || path.back() == '/' || path.back() == '\\')
        return nullptr;
    const size_t separator = path.find_last_of("/\\");
    if (separator == std::string_view::npos)
        return m_root->GetTag(path);
    // For "a/b/c" this looks up directory "a/b" and then line "c". For "/c" the directory part is
    // empty, which yields the root.
    const TagDir* dir = m_root->GetDir(path.substr(0, separator), std::nullopt);
    return dir != nullptr ? dir->GetTag(path.substr(separator + 1)) : nullptr;
}

TagLine* TagFile::GetTag(std::string_view path) {
    return Mutable(std::as_const(*this).GetTag(path));
}

// The search runs in the parent of last, so the root and detached directories, which have no
// parent, give null.
const TagDir* TagFile::GetNextDir(const TagDir* last, std::optional<std::string_view> attr) const {
    if (last == nullptr || last->Parent() == nullptr)
        return nullptr;
    return last->Parent()->GetNextDir(last, attr);
}

TagDir* TagFile::GetNextDir(const TagDir* last, std::optional<std::string_view> attr) {
    return Mutable(std::as_const(*this).GetNextDir(last, attr));
}

const TagLine* TagFile::GetNextTag(const TagLine* last) const {
    if (last == nullptr || last->Parent() == nullptr)
        return nullptr;
    return last->Parent()->GetNextTag(last);
}

TagLine* TagFile::GetNextTag(const TagLine* last) {
    return Mutable(std::as_const(*this).GetNextTag(last));
}

}  // namespace KR
