#pragma once

#include <string>

namespace KR {

class TagDir;

enum class TagNodeType { TYPE_TAGLINE = 0, TYPE_TAGDIR = 1 };

// Common part of tag lines and directories: kind, name and the (non-owning) link to the directory
// that holds the node.
class TagNode {
  public:
    virtual ~TagNode() = default;

    TagNodeType Type() const { return m_type; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    TagDir* Parent() const { return m_parent; }
    void SetParent(TagDir* parent) { m_parent = parent; }

  protected:
    TagNode(TagNodeType type, std::string name) : m_type(type), m_name(std::move(name)) {}
    TagNode(const TagNode&) = default;
    TagNode& operator=(const TagNode&) = default;

    TagNodeType m_type;
    std::string m_name;
    TagDir* m_parent = nullptr;
};

}  // namespace KR
