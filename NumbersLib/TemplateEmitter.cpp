/*
 * Builds immutable element trees and writes them depth first as markup. Write keys each identified
 * node by its address, so two nodes with equal content get two identifiers, while one node used
 * twice gets one. The written nodes and the next number of each family persist between Write
 * calls, which lets later trees refer to earlier ones. Renames and first numbers should therefore
 * be set before writing starts.
 */
#include "NumbersLib/TemplateEmitter.h"

#include <algorithm>

namespace nsTemplate {

namespace {

const char kIdAttribute[] = "sfa:ID";
const char kReferenceAttribute[] = "sfa:IDREF";
const char kReferenceSuffix[] = "-ref";

}  // namespace

NodePtr Element(std::string name, Attributes attributes, Children children)
{
    auto node = std::make_shared<CTemplateNode>();
    node->name = std::move(name);
    node->attributes = std::move(attributes);
    node->children = std::move(children);
    return node;
}

NodePtr Identified(std::string name, Attributes attributes, Children children)
{
    auto node = std::make_shared<CTemplateNode>();
    node->name = std::move(name);
    node->attributes = std::move(attributes);
    node->children = std::move(children);
    node->identified = true;
    return node;
}

// The targets are only looked up when this node is written, never written through it, so each must
// occur earlier in the output.
NodePtr ElementPointingTo(std::string name, Attributes attributes,
                          std::vector<std::pair<std::string, NodePtr>> identifierAttributes, Children children,
                          bool identified)
{
    auto node = std::make_shared<CTemplateNode>();
    node->name = std::move(name);
    node->attributes = std::move(attributes);
    node->identifierAttributes = std::move(identifierAttributes);
    node->children = std::move(children);
    node->identified = identified;
    return node;
}

void CTemplateEmitter::RenameFamily(const std::string& element, const std::string& family)
{
    m_families[element] = family;
}

// Replaces the family's counter; called after identifiers were given out, it can make numbers
// repeat.
void CTemplateEmitter::SetFirstNumber(const std::string& family, int first) { m_next[family] = first; }

std::string CTemplateEmitter::FamilyOf(const std::string& element) const
{
    auto it = m_families.find(element);
    return it != m_families.end() ? it->second : element;
}

int CTemplateEmitter::NextNumber(const std::string& family) const
{
    // Searches without inserting, and returns for an unknown family the same 0 that Write would
    // start from.
    auto it = m_next.find(family);
    return it != m_next.end() ? it->second : 0;
}

std::string CTemplateEmitter::IdentifierOf(const NodePtr& node) const
{
    auto it = m_written.find(node.get());
    return it != m_written.end() ? it->second : std::string();
}

bool CTemplateEmitter::Write(const NodePtr& node, std::string& out)
{
    if (!node) return true;
    if (node->identified) {
        auto it = m_written.find(node.get());
        if (it != m_written.end()) {
            out += '<';
            out += node->name;
            out += kReferenceSuffix;
            out += ' ';
            out += kReferenceAttribute;
            out += "=\"";
            out += it->second;
            out += "\"/>";
            return true;
        }
    }
    bool resolved = true;
    // The node is shared and const, so the pointer attributes and the identifier are added to a
    // copy.
    Attributes attributes = node->attributes;
    for (const auto& pointer : node->identifierAttributes) {
        std::string target = IdentifierOf(pointer.second);
        if (target.empty()) resolved = false;
        attributes.emplace_back(pointer.first, target);
    }
    if (node->identified) {
        const std::string family = FamilyOf(node->name);
        // A family not seen before is inserted here with 0. The number is taken before the
        // children are written, so a parent precedes its descendants.
        int& next = m_next[family];
        std::string id = family + "-" + std::to_string(next++);
        m_written[node.get()] = id;
        m_keep.push_back(node);
        attributes.emplace_back(kIdAttribute, std::move(id));
    }
    std::stable_sort(attributes.begin(), attributes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    out += '<';
    out += node->name;
    for (const auto& a : attributes) {
        out += ' ';
        out += a.first;
        out += "=\"";
        out += a.second;
        out += '"';
    }
    bool hasChildren = false;
    // Null children are skipped, so a list holding nothing else counts as empty.
    for (const NodePtr& child : node->children) hasChildren = hasChildren || child != nullptr;
    if (!hasChildren) {
        out += "/>";
        return resolved;
    }
    out += '>';
    // Write stands first in the condition so that an earlier unresolved pointer does not stop the
    // remaining children from being written.
    for (const NodePtr& child : node->children) resolved = Write(child, out) && resolved;
    out += "</";
    out += node->name;
    out += '>';
    return resolved;
}

}  // namespace nsTemplate
