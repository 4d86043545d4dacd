#pragma once
// The Keynote writer's XML builder: the shared iWork builders, with identifiers of its own.

#include "Writers/IWork/IWorkXml.h"

namespace nsKeynoteWriter {

class CXmlHelper : public nsIWork::CFamilyXmlHelper<CXmlHelper> {};

}  // namespace nsKeynoteWriter
