#pragma once
// The presentation's fixed theme: its root style sheet, fourteen master slides and their order.
// Only the slide size varies; the rest is built from the tables in KeynoteThemeData.

#include <string>

#include "KeynoteLib/XmlHelper.h"

namespace nsKeynoteWriter {

class CKeynoeteHelper {
public:
    // key:theme-list with the size, then key:master-order.
    std::wstring GetThemeDefaultStr(float width, float height) const;

private:
    CXmlHelper m_xml;
};

}  // namespace nsKeynoteWriter
