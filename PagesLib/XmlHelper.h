#pragma once
// The Pages writer's XML builder: the shared iWork builders, with identifiers of its own.

#include "Writers/IWork/IWorkXml.h"

namespace nsPagesWriter {

class CXmlHelper : public nsIWork::CFamilyXmlHelper<CXmlHelper> {};

}  // namespace nsPagesWriter
