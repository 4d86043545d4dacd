#pragma once
// Writes a fixed template (a tree of elements kept as data) in the iWork builders' byte form: one
// blank before each attribute, attributes in the order given, "/>" for an element without
// children or text, no white space between elements.
//
// Shared objects (styles, strokes, patterns...) are declared once with Share() and placed with
// Use(): the first use in an emission writes the whole definition, which carries its sfa:ID; every
// later use writes "<tag-ref sfa:IDREF="id"/>". So a reference can never come before its
// definition, and no identifier is defined twice.
//
//   CPagesTemplateEmitter e;
//   e.Share(El(L"sf:paragraphstyle", {{L"sf:ident", L"body"}, {L"sfa:ID", L"P-1"}}));
//   e.Emit(El(L"sf:styles", {}, {Use(L"P-1"), Use(L"P-1")}));
//   // <sf:styles><sf:paragraphstyle sf:ident="body" sfa:ID="P-1"/><sf:paragraphstyle-ref sfa:IDREF="P-1"/></sf:styles>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace nsIWork {

struct CPagesTemplateNode {
    std::wstring tag;
    std::vector<std::pair<std::wstring, std::wstring>> attrs;
    std::vector<CPagesTemplateNode> children;
    std::wstring text;    // character data, already escaped; written before the children
    std::wstring shared;  // when set, a use of the shared object with this sfa:ID
};

CPagesTemplateNode El(std::wstring tag, std::vector<std::pair<std::wstring, std::wstring>> attrs = {},
                      std::vector<CPagesTemplateNode> children = {});
CPagesTemplateNode TextEl(std::wstring tag, std::wstring text);
CPagesTemplateNode Use(std::wstring id);

class CPagesTemplateEmitter {
public:
    // Declares a shared object; its sfa:ID attribute is its key. The reference element is named
    // refTag, or the definition's tag with "-ref" appended.
    void Share(CPagesTemplateNode definition, std::wstring refTag = std::wstring());
    // The text of root. Shared objects written by earlier emissions are referenced, not redefined.
    std::wstring Emit(const CPagesTemplateNode& root);

private:
    void Write(const CPagesTemplateNode& node, std::wstring& out);

    std::map<std::wstring, std::pair<CPagesTemplateNode, std::wstring>> m_shared;
    std::set<std::wstring> m_written;
};

}  // namespace nsIWork
