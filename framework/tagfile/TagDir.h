#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tagfile/TagLine.h"
#include "framework/tagfile/TagNode.h"

namespace KR {

class TagText;

// The most memory the tree of one parse may take; a text that needs more fails at that line.
constexpr size_t kMaxTagTreeBytes = size_t{64} << 20;

// A named block of a tag file with an optional attribute. It owns its children: every child is in
// Nodes() (file order) and in exactly one of Lines() and Dirs().
class TagDir : public TagNode {
  public:
    explicit TagDir(std::string name = {}) : TagNode(TagNodeType::TYPE_TAGDIR, std::move(name)) {}
    TagDir(std::string name, std::string attribute);
    // Children point back at their directory, so a directory stays where it was made.
    TagDir(const TagDir&) = delete;
    TagDir& operator=(const TagDir&) = delete;
    // Takes deep trees apart without deep recursion.
    ~TagDir() override;

    const std::optional<std::string>& Attribute() const { return m_attribute; }
    void SetAttribute(std::optional<std::string> attribute) { m_attribute = std::move(attribute); }
    const std::vector<TagLine*>& Lines() const { return m_lines; }
    const std::vector<TagDir*>& Dirs() const { return m_dirs; }
    const std::vector<std::unique_ptr<TagNode>>& Nodes() const { return m_nodes; }

    // Parses one directory (header, "{", entries, "}") from the front of text, consuming what it
    // reads. On failure the directory keeps what was read before the failing line.
    // error, when given, receives the reason and line of a failure.
    bool ParseRecursive(TagText& text, std::string* error = nullptr);

    void Clear();
    // New children start without a parent link.
    TagLine* AddLine(std::string lineStr);
    TagDir* AddDir(std::string dirStr);
    TagDir* AddDir(std::string dirStr, std::string dirAtt);
    // Detach a child and hand it back (its parent link cleared); nothing when it is not a child.
    std::unique_ptr<TagLine> RemoveLine(const TagLine* pLine);
    std::unique_ptr<TagDir> RemoveDir(const TagDir* pDir);

    // The first line of this directory (not deeper) named exactly name.
    const TagLine* GetTag(std::string_view name) const;
    TagLine* GetTag(std::string_view name);
    // Sub-directory by a path of names separated by "/" or "\" (names ignore case); the last one must
    // have the attribute attr (ignoring case) when attr is given. An empty path means this directory.
    const TagDir* GetDir(std::string_view path, std::optional<std::string_view> attr = std::nullopt) const;
    TagDir* GetDir(std::string_view path, std::optional<std::string_view> attr = std::nullopt);
    // The next line after last with last's name (ignoring case).
    const TagLine* GetNextTag(const TagLine* last) const;
    TagLine* GetNextTag(const TagLine* last);
    // The next directory after last with last's name (ignoring case) and, when attr is given, that
    // attribute.
    const TagDir* GetNextDir(const TagDir* last, std::optional<std::string_view> attr = std::nullopt) const;
    TagDir* GetNextDir(const TagDir* last, std::optional<std::string_view> attr = std::nullopt);

  private:
    friend class TagDirParser;

    void AppendLine(std::unique_ptr<TagLine> line);
    void AppendDir(std::unique_ptr<TagDir> dir);
    const TagDir* FindChildDir(std::string_view name, std::optional<std::string_view> attr) const;

    std::optional<std::string> m_attribute;
    std::vector<TagLine*> m_lines;
    std::vector<TagDir*> m_dirs;
    std::vector<std::unique_ptr<TagNode>> m_nodes;
};

}  // namespace KR
