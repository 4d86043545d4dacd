#pragma once
// What the tests of the Numbers template blocks share: the two blocks as UTF-8, the wrapper that
// declares the four prefixes, identifier and reference scans, re-serialising a parsed element, and
// the outside checks (xmllint, sha256sum).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "NumbersLib/NumbersStyleSheetHelepr.h"
#include "writers/mini_xml.h"
#include "writers/package_kit.h"

namespace numbers_templates_kit {

inline std::string DefaultSheet() { return package_kit::Utf8(nsNumbersWriter::CNumbersStyleSheetHelepr().GetDefaultStyleStr()); }
inline std::string Prototypes()
{
    return package_kit::Utf8(nsNumbersWriter::CNumbersStyleSheetHelepr().GetXmlDefaultSectionType());
}

inline std::string Declarations()
{
    return " xmlns:ls=\"http://developer.apple.com/namespaces/ls\" xmlns:sf=\"http://developer.apple.com/namespaces/sf\""
           " xmlns:sfa=\"http://developer.apple.com/namespaces/sfa\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
}

// The blocks are fragments: their prefixes are declared on the document root.
inline std::string Wrap(const std::string& fragment) { return "<wrapper" + Declarations() + ">" + fragment + "</wrapper>"; }

// The fragment parsed inside one wrapper element (an empty node when it is not well-formed).
inline mini_xml::Node ParsedFragment(const std::string& fragment)
{
    auto parsed = mini_xml::ParseFragment(fragment);
    return parsed ? *parsed : mini_xml::Node();
}

using package_kit::Count;

// Values of one attribute in document order.
inline std::vector<std::string> AttributeValues(const std::string& text, const std::string& attribute)
{
    std::vector<std::string> values;
    const std::string key = " " + attribute + "=\"";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const size_t start = at + key.size();
        values.push_back(text.substr(start, text.find('"', start) - start));
    }
    return values;
}

// "family-number" split at the last hyphen.
inline std::pair<std::string, int> SplitId(const std::string& id)
{
    const size_t dash = id.rfind('-');
    return {id.substr(0, dash), std::stoi(id.substr(dash + 1))};
}

// Serialises a parsed element the way the blocks are written (attributes in byte order, empty
// elements self-closing), so a subtree can be compared as text.
inline std::string Serialize(const mini_xml::Node& node)
{
    std::string out = "<" + node.name;
    for (const auto& a : node.attrs) out += " " + a.first + "=\"" + a.second + "\"";
    if (node.children.empty()) return out + "/>";
    out += ">";
    for (const mini_xml::Node& c : node.children) out += Serialize(c);
    return out + "</" + node.name + ">";
}

// Every element carrying an sfa:ID, by ID.
inline std::map<std::string, const mini_xml::Node*> ById(const mini_xml::Node& root)
{
    std::map<std::string, const mini_xml::Node*> byId;
    std::vector<const mini_xml::Node*> stack = {&root};
    while (!stack.empty()) {
        const mini_xml::Node* n = stack.back();
        stack.pop_back();
        if (n->Has("sfa:ID")) byId[n->Attr("sfa:ID")] = n;
        for (const mini_xml::Node& c : n->children) stack.push_back(&c);
    }
    return byId;
}

inline const mini_xml::Node* ByIdent(const mini_xml::Node& root, const std::string& ident)
{
    if (root.Attr("sf:ident") == ident) return &root;
    for (const mini_xml::Node& c : root.children)
        if (const mini_xml::Node* found = ByIdent(c, ident)) return found;
    return nullptr;
}

// Runs xmllint --noout on the text; the status is 0 when it is namespace-well-formed.
inline package_kit::ToolResult Xmllint(const std::string& text)
{
    helpers_test::ScratchDir dir;
    helpers_test::WriteBytes(dir.at("block.xml"), text);
    return package_kit::RunTool({"xmllint", "--noout", dir.at("block.xml")}, dir.at("xmllint.txt"));
}

// Lower-case hexadecimal SHA-256 of the text, from sha256sum.
inline std::string Sha256(const std::string& text)
{
    helpers_test::ScratchDir dir;
    helpers_test::WriteBytes(dir.at("block.txt"), text);
    package_kit::ToolResult r = package_kit::RunTool({"sha256sum", dir.at("block.txt")}, dir.at("sum.txt"));
    return r.status == 0 ? r.output.substr(0, 64) : std::string();
}

}  // namespace numbers_templates_kit
