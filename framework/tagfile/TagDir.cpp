/*
 * Keeps a tree of lines and directories and answers lookups in it. Each child sits in m_nodes,
 * which owns it, and as a raw pointer in m_lines or m_dirs, so code that adds or removes a child
 * must change both lists. Lookups scan the typed lists from the front, so the earliest match wins.
 * Adding a child sets no parent link, yet GetNextDir depends on it.
 */
#include "framework/tagfile/TagDir.h"

#include <algorithm>
#include <utility>

#include "framework/tagfile/TagChars.h"

namespace KR {
namespace {

template <typename T>
T* Mutable(const T* node) {
    // Casting const away is sound here because the callers are non-const methods that reach the
    // node through their own const version.
    return const_cast<T*>(node);
}

// A given attr fails on a directory without an attribute, even when attr is empty.
bool AttributeMatches(const std::optional<std::string>& attribute, std::optional<std::string_view> attr) {
    return !attr || (attribute && EqualsIgnoreCase(*attribute, *attr));
}

}  // namespace

TagDir::TagDir(std::string name, std::string attribute) : TagDir(std::move(name)) {
    m_attribute = std::move(attribute);
}

TagDir::~TagDir() {
    Clear();
}

void TagDir::Clear() {
    std::vector<std::unique_ptr<TagNode>> pending = std::move(m_nodes);
    m_nodes.clear();
    m_lines.clear();
    m_dirs.clear();
    // Each directory hands its children to this list before it is destroyed, so its destructor's
    // own Clear finds nothing left and the call stack stays flat however deep the tree is.
    while (!pending.empty()) {
        std::unique_ptr<TagNode> node = std::move(pending.back());
        pending.pop_back();
        if (node->Type() != TagNodeType::TYPE_TAGDIR)
            continue;
        auto* dir = static_cast<TagDir*>(node.get());
        for (auto& child : dir->m_nodes)
            pending.push_back(std::move(child));
        dir->m_nodes.clear();
        dir->m_lines.clear();
        dir->m_dirs.clear();
    }
}

void TagDir::AppendLine(std::unique_ptr<TagLine> line) {
    // The raw pointer is taken first, since line is null after the move.
    m_lines.push_back(line.get());
    m_nodes.push_back(std::move(line));
}

void TagDir::AppendDir(std::unique_ptr<TagDir> dir) {
    m_dirs.push_back(dir.get());
    m_nodes.push_back(std::move(dir));
}

TagLine* TagDir::AddLine(std::string lineStr) {
    auto line = std::make_unique<TagLine>(std::move(lineStr));
    TagLine* added = line.get();
    AppendLine(std::move(line));
    return added;
}

TagDir* TagDir::AddDir(std::string dirStr) {
    auto dir = std::make_unique<TagDir>(std::move(dirStr));
    TagDir* added = dir.get();
    AppendDir(std::move(dir));
    return added;
}

TagDir* TagDir::AddDir(std::string dirStr, std::string dirAtt) {
    TagDir* added = AddDir(std::move(dirStr));
    added->m_attribute = std::move(dirAtt);
    return added;
}

namespace {

// Takes node out of the owning list; null when it is not there.
std::unique_ptr<TagNode> Detach(std::vector<std::unique_ptr<TagNode>>& nodes, const TagNode* node) {
    auto it = std::find_if(nodes.begin(), nodes.end(), [&](const auto& n) { return n.get() == node; });
    if (it == nodes.end())
        return nullptr;
    std::unique_ptr<TagNode> detached = std::move(*it);
    nodes.erase(it);
    detached->SetParent(nullptr);
    return detached;
}

}  // namespace

std::unique_ptr<TagLine> TagDir::RemoveLine(const TagLine* pLine) {
    // The search compares addresses only, so null or another directory's line ends here with null.
    auto it = std::find(m_lines.begin(), m_lines.end(), pLine);
    if (it == m_lines.end())
        return nullptr;
    m_lines.erase(it);
    // pLine was found in m_lines, so the node is a TagLine and the downcast holds; release hands
    // ownership to the typed pointer.
    return std::unique_ptr<TagLine>(static_cast<TagLine*>(Detach(m_nodes, pLine).release()));
}

std::unique_ptr<TagDir> TagDir::RemoveDir(const TagDir* pDir) {
    auto it = std::find(m_dirs.begin(), m_dirs.end(), pDir);
    if (it == m_dirs.end())
        return nullptr;
    m_dirs.erase(it);
    return std::unique_ptr<TagDir>(static_cast<TagDir*>(Detach(m_nodes, pDir).release()));
}

const TagLine* TagDir::GetTag(std::string_view name) const {
    for (const TagLine* line : m_lines) {
        if (line->Name() == name)
            return line;
    }
    return nullptr;
}

TagLine* TagDir::GetTag(std::string_view name) {
    return Mutable(std::as_const(*this).GetTag(name));
}

const TagDir* TagDir::FindChildDir(std::string_view name, std::optional<std::string_view> attr) const {
    for (const TagDir* dir : m_dirs) {
        if (EqualsIgnoreCase(dir->Name(), name) && AttributeMatches(dir->m_attribute, attr))
            return dir;
    }
    return nullptr;
}

const TagDir* TagDir::GetDir(std::string_view path, std::optional<std::string_view> attr) const {
    // A NUL ends the path.
    std::string_view rest = path.substr(0, path.find('\0'));
    const TagDir* dir = this;
    while (!rest.empty()) {
        const size_t separator = rest.find_first_of("/\\");
        const std::string_view segment = rest.substr(0, separator);
        if (separator == std::string_view::npos)
            return dir->FindChildDir(segment, attr);
        // Only the first directory of that name is descended into.
        dir = dir->FindChildDir(segment, std::nullopt);
        if (dir == nullptr)
            return nullptr;
        rest.remove_prefix(separator + 1);
    }
    // Reached for an empty path or one that ends in a separator. With attr given, "a/b" can pass
    // over a first b whose attribute differs and return a later one, while "a/b/" settles on the
    // first b and tests just that.
    return AttributeMatches(dir->m_attribute, attr) ? dir : nullptr;
}

TagDir* TagDir::GetDir(std::string_view path, std::optional<std::string_view> attr) {
    return Mutable(std::as_const(*this).GetDir(path, attr));
}

const TagLine* TagDir::GetNextTag(const TagLine* last) const {
    auto it = std::find(m_lines.begin(), m_lines.end(), last);
    // last is read only below this check, so a null or foreign pointer is not dereferenced.
    if (it == m_lines.end())
        return nullptr;
    for (++it; it != m_lines.end(); ++it) {
        if (EqualsIgnoreCase((*it)->Name(), last->Name()))
            return *it;
    }
    return nullptr;
}

TagLine* TagDir::GetNextTag(const TagLine* last) {
    return Mutable(std::as_const(*this).GetNextTag(last));
}

const TagDir* TagDir::GetNextDir(const TagDir* last, std::optional<std::string_view> attr) const {
    // A child made by AddDir has no parent link until SetParent is called, so it gets null here
    // although it is in m_dirs.
    if (last == nullptr || last->Parent() != this)
        return nullptr;
    auto it = std::find(m_dirs.begin(), m_dirs.end(), last);
    if (it == m_dirs.end())
        return nullptr;
    for (++it; it != m_dirs.end(); ++it) {
        if (EqualsIgnoreCase((*it)->Name(), last->Name()) && AttributeMatches((*it)->m_attribute, attr))
            return *it;
    }
    return nullptr;
}

TagDir* TagDir::GetNextDir(const TagDir* last, std::optional<std::string_view> attr) {
    return Mutable(std::as_const(*this).GetNextDir(last, attr));
}

}  // namespace KR
