#pragma once
// The Numbers writer's XML builder: the shared iWork builders, with identifiers of its own.

#include "Writers/IWork/IWorkXml.h"

namespace nsNumbersWriter {

class CXmlHelper : public nsIWork::CFamilyXmlHelper<CXmlHelper> {};

}  // namespace nsNumbersWriter
