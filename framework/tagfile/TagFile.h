#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object/Resources.h"
#include "framework/tagfile/TagDir.h"

namespace KR {

// What one tag file may cost: its text (here), and the tree it parses into (kMaxTagTreeBytes). A
// larger text is refused unread; a text whose tree would pass the budget fails to load at the line
// that passed it (keeping what was read before, as every failed parse does). The game's own files
// take a few kilobytes.
constexpr size_t kMaxTagFileBytes = size_t{64} << 20;

// A tagged text file: the root directory takes the name and attribute of the file's first header
// and holds the entries of its outermost block. Loaders return 0 when the text parsed and 1 when it
// did not; a failed parse keeps what was read before the failure. bOkToFail and bAbsolute are
// accepted for the callers' sake and change nothing.
class TagFile {
  public:
    TagFile();

    TagDir& Root() { return *m_root; }
    const TagDir& Root() const { return *m_root; }

    // Reads the file at fileName (UTF-8 unless a byte-order mark says otherwise).
    int Load(const std::string& fileName, bool bOkToFail = false, bool bAbsolute = false);
    // The built-in text resource at fileName, a path without extension ("Text/Eng/Menu"), loaded
    // through the engine's resources. A missing resource or a name that leaves the asset folders fails.
    int LoadResource(const std::string& fileName, bool bOkToFail = false, bool bAbsolute = false);
    // The text of an asset handed in; an absent asset (null) returns 0 and leaves the tree as it was.
    int LoadResource(const engine::TextAsset* asset, bool bOkToFail = false, bool bAbsolute = false);
    int LoadFromData(const std::string& data, bool bOkToFail = false, bool bAbsolute = false);

    // Writes the tree as tag file text (replacing fileName whole, never half-written); 0 on success,
    // 1 when the tree cannot be written faithfully or the file cannot be written.
    int Save(const std::string& fileName) const;
    int SaveToString(std::string& out) const;

    const TagDir* GetDir(std::string_view path, std::optional<std::string_view> attr = std::nullopt) const;
    TagDir* GetDir(std::string_view path, std::optional<std::string_view> attr = std::nullopt);
    // "A/B/key": the first line named key in directory A/B; a path without separator looks in the root.
    const TagLine* GetTag(std::string_view path) const;
    TagLine* GetTag(std::string_view path);
    const TagDir* GetNextDir(const TagDir* last, std::optional<std::string_view> attr = std::nullopt) const;
    TagDir* GetNextDir(const TagDir* last, std::optional<std::string_view> attr = std::nullopt);
    const TagLine* GetNextTag(const TagLine* last) const;
    TagLine* GetNextTag(const TagLine* last);

    std::string m_name;

  private:
    int Parse(std::string text, std::string_view source);

    std::unique_ptr<TagDir> m_root;
};

}  // namespace KR
