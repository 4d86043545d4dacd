/*
 * Turns a tree of template nodes into markup by walking it depth first and appending to one
 * string. Share fills a table of definitions keyed by id, and Write looks there when it meets a
 * node made by Use, so an object has to be shared before the emission that uses it.
 */
#include "Writers/IWork/PagesTemplateEmitter.h"

namespace nsIWork {

CPagesTemplateNode El(std::wstring tag, std::vector<std::pair<std::wstring, std::wstring>> attrs,
                      std::vector<CPagesTemplateNode> children)
{
    CPagesTemplateNode n;
    n.tag = std::move(tag);
    n.attrs = std::move(attrs);
    n.children = std::move(children);
    return n;
}

CPagesTemplateNode TextEl(std::wstring tag, std::wstring text)
{
    CPagesTemplateNode n;
    n.tag = std::move(tag);
    n.text = std::move(text);
    return n;
}

CPagesTemplateNode Use(std::wstring id)
{
    CPagesTemplateNode n;
    n.shared = std::move(id);
    return n;
}

void CPagesTemplateEmitter::Share(CPagesTemplateNode definition, std::wstring refTag)
{
    std::wstring id;
    for (const auto& a : definition.attrs) {
        if (a.first == L"sfa:ID") id = a.second;
    }
    // Has to read the tag before the next line moves the definition into the table.
    if (refTag.empty()) refTag = definition.tag + L"-ref";
    m_shared[id] = {std::move(definition), std::move(refTag)};
}

std::wstring CPagesTemplateEmitter::Emit(const CPagesTemplateNode& root)
{
    std::wstring out;
    Write(root, out);
    return out;
}

void CPagesTemplateEmitter::Write(const CPagesTemplateNode& node, std::wstring& out)
{
    if (!node.shared.empty()) {
        const auto it = m_shared.find(node.shared);
        if (it == m_shared.end()) return;  // an unknown key is a data fault; the template tests catch it
        // The id is recorded before the definition is written, so a use of the same object inside
        // its own definition becomes a reference instead of endless recursion.
        if (m_written.insert(node.shared).second) {
            Write(it->second.first, out);
        } else {
            out += L"<" + it->second.second + L" sfa:IDREF=\"" + node.shared + L"\"/>";
        }
        return;
    }
    out += L'<';
    out += node.tag;
    for (const auto& a : node.attrs) {
        out += L' ';
        out += a.first;
        out += L"=\"";
        // Values go out unescaped, so template data must hold them ready for an attribute.
        out += a.second;
        out += L'"';
    }
    if (node.children.empty() && node.text.empty()) {
        out += L"/>";
        return;
    }
    out += L'>';
    out += node.text;
    for (const CPagesTemplateNode& c : node.children) Write(c, out);
    out += L"</";
    out += node.tag;
    out += L'>';
}

}  // namespace nsIWork
