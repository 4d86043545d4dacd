#pragma once
// Fixed markup blocks held as element trees and written by one set of rules, so that the mechanics
// live in one place and the data files hold only structure and values:
//   - attributes in ascending byte order of their qualified names;
//   - an identified element gets "sfa:ID" = family "-" number, numbered per family in the order in
//     which start tags appear; the family is the element's name unless a rename is registered;
//   - an identified element is written in full at its first occurrence and, wherever the same node
//     occurs again, as an empty "<name-ref sfa:IDREF=.../>";
//   - an element without children is self-closing, and one with children is never written empty.
// Nothing is escaped: the blocks are constant and the data holds no character that needs it.
//
//   auto shadow = nsTemplate::Identified("sf:shadow", {{"sf:is-null", "true"}});
//   nsTemplate::CTemplateEmitter e;
//   std::string out;
//   e.Write(nsTemplate::Element("a", {}, {shadow, shadow}), out);
//   // <a><sf:shadow sf:is-null="true" sfa:ID="sf:shadow-0"/><sf:shadow-ref sfa:IDREF="sf:shadow-0"/></a>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nsTemplate {

struct CTemplateNode;
using NodePtr = std::shared_ptr<const CTemplateNode>;
using Attributes = std::vector<std::pair<std::string, std::string>>;
using Children = std::vector<NodePtr>;

struct CTemplateNode {
    std::string name;
    Attributes attributes;
    // Attributes whose value is the identifier of a node written earlier (a cell's style, say).
    std::vector<std::pair<std::string, NodePtr>> identifierAttributes;
    Children children;
    bool identified = false;
};

NodePtr Element(std::string name, Attributes attributes = {}, Children children = {});
NodePtr Identified(std::string name, Attributes attributes = {}, Children children = {});
// An element with identifier attributes (which need not be identified itself).
NodePtr ElementPointingTo(std::string name, Attributes attributes,
                          std::vector<std::pair<std::string, NodePtr>> identifierAttributes,
                          Children children = {}, bool identified = false);

class CTemplateEmitter {
public:
    // The family of an element whose identifiers do not take its own name.
    void RenameFamily(const std::string& element, const std::string& family);
    // The number the family's first identifier gets (0 unless set).
    void SetFirstNumber(const std::string& family, int first);
    // Appends the node's markup. False when an identifier attribute names a node not yet written
    // (the markup then carries an empty value there).
    bool Write(const NodePtr& node, std::string& out);
    // The identifier a written node got; empty when it has not been written.
    std::string IdentifierOf(const NodePtr& node) const;
    // The number the family's next identifier would get.
    int NextNumber(const std::string& family) const;

private:
    std::string FamilyOf(const std::string& element) const;

    std::map<std::string, std::string> m_families;
    std::map<std::string, int> m_next;
    std::map<const CTemplateNode*, std::string> m_written;
    // Keeps written nodes alive so their addresses stay unique for the emitter's life.
    std::vector<NodePtr> m_keep;
};

}  // namespace nsTemplate
