#pragma once
// A small XML reader for asserting on generated parts by element and attribute: elements,
// attributes, text; the XML declaration is skipped. Returns no tree when the text is not
// well-formed in the ways our writers could get wrong (unbalanced or crossed tags, stray "<" or
// "&", unquoted attributes).

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mini_xml {

struct Node {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::vector<Node> children;
    std::string text;  // character data directly inside, entities left as written

    std::string Attr(const std::string& key) const
    {
        const auto it = attrs.find(key);
        return it == attrs.end() ? std::string() : it->second;
    }
    bool Has(const std::string& key) const { return attrs.count(key) != 0; }
    // Children with that name, in order.
    std::vector<const Node*> Kids(const std::string& n) const
    {
        std::vector<const Node*> out;
        for (const Node& c : children)
            if (c.name == n) out.push_back(&c);
        return out;
    }
    const Node* Kid(const std::string& n) const
    {
        for (const Node& c : children)
            if (c.name == n) return &c;
        return nullptr;
    }
    // Every element with that name below (and including) this one, in document order.
    void All(const std::string& n, std::vector<const Node*>& out) const
    {
        if (name == n) out.push_back(this);
        for (const Node& c : children) c.All(n, out);
    }
    std::vector<const Node*> All(const std::string& n) const
    {
        std::vector<const Node*> out;
        All(n, out);
        return out;
    }
    // Names of the element children, in order.
    std::vector<std::string> ChildNames() const
    {
        std::vector<std::string> out;
        for (const Node& c : children) out.push_back(c.name);
        return out;
    }
};

namespace detail {

inline bool NameChar(char c)
{
    return c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '>' && c != '/' && c != '=' && c != '<';
}

inline bool TextOk(const std::string& t)
{
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '<') return false;
        if (t[i] == '&') {
            const size_t semi = t.find(';', i);
            if (semi == std::string::npos || semi - i > 10) return false;
        }
        if (static_cast<unsigned char>(t[i]) < 0x20 && t[i] != '\t' && t[i] != '\n' && t[i] != '\r') return false;
    }
    return true;
}

}  // namespace detail

inline std::optional<Node> Parse(const std::string& xml)
{
    size_t i = 0;
    if (xml.compare(0, 5, "<?xml") == 0) {
        i = xml.find("?>");
        if (i == std::string::npos) return std::nullopt;
        i += 2;
    }
    Node root;  // holds the document element as its only child
    std::vector<Node*> stack{&root};
    while (i < xml.size()) {
        if (xml[i] != '<') {
            const size_t lt = xml.find('<', i);
            const std::string text = xml.substr(i, lt == std::string::npos ? std::string::npos : lt - i);
            if (!detail::TextOk(text)) return std::nullopt;
            if (stack.size() == 1 && text.find_first_not_of(" \t\r\n") != std::string::npos) return std::nullopt;
            stack.back()->text += text;
            if (lt == std::string::npos) break;
            i = lt;
            continue;
        }
        if (xml.compare(i, 2, "</") == 0) {
            size_t j = i + 2;
            while (j < xml.size() && detail::NameChar(xml[j])) ++j;
            const std::string name = xml.substr(i + 2, j - i - 2);
            while (j < xml.size() && (xml[j] == ' ' || xml[j] == '\t' || xml[j] == '\n')) ++j;
            if (j >= xml.size() || xml[j] != '>' || stack.size() < 2 || stack.back()->name != name) return std::nullopt;
            stack.pop_back();
            i = j + 1;
            continue;
        }
        size_t j = i + 1;
        while (j < xml.size() && detail::NameChar(xml[j])) ++j;
        Node node;
        node.name = xml.substr(i + 1, j - i - 1);
        if (node.name.empty()) return std::nullopt;
        bool closed = false;
        for (;;) {
            while (j < xml.size() && (xml[j] == ' ' || xml[j] == '\t' || xml[j] == '\n' || xml[j] == '\r')) ++j;
            if (j >= xml.size()) return std::nullopt;
            if (xml[j] == '>') {
                ++j;
                break;
            }
            if (xml.compare(j, 2, "/>") == 0) {
                closed = true;
                j += 2;
                break;
            }
            size_t k = j;
            while (k < xml.size() && detail::NameChar(xml[k])) ++k;
            const std::string key = xml.substr(j, k - j);
            if (key.empty() || k + 1 >= xml.size() || xml[k] != '=' || xml[k + 1] != '"') return std::nullopt;
            const size_t end = xml.find('"', k + 2);
            if (end == std::string::npos) return std::nullopt;
            const std::string value = xml.substr(k + 2, end - k - 2);
            if (!detail::TextOk(value) || node.attrs.count(key)) return std::nullopt;
            node.attrs[key] = value;
            j = end + 1;
        }
        if (stack.size() == 1 && !root.children.empty()) return std::nullopt;
        stack.back()->children.push_back(std::move(node));
        if (!closed) stack.push_back(&stack.back()->children.back());
        i = j;
    }
    if (stack.size() != 1 || root.children.size() != 1) return std::nullopt;
    return std::move(root.children.front());
}

// Parses a UTF-8 fragment of sibling elements by wrapping it in a root element "frag".
inline std::optional<Node> ParseFragment(const std::string& xml) { return Parse("<frag>" + xml + "</frag>"); }

}  // namespace mini_xml
