#pragma once
// The Keynote writer's XML builder: the shared iWork builders, with identifiers of its own.

#include "Writers/IWork/IWorkXml.h"

namespace nsKeynoteWriter {

class CXmlHelper : public nsIWork::CFamilyXmlHelper<CXmlHelper> {
public:
    // The presentation's declaration has no blank before "?>".
    std::wstring GetXmlHeadInfoWStr() const { return L"<?xml version=\"1.0\"?>"; }
};

}  // namespace nsKeynoteWriter
