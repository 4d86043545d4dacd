/*
 * Creates the XML helper that the style builders dereference unchecked.
 */
#include "PagesLib/PageStyleSheetHelepr.h"

CPageStyleSheetHelepr::CPageStyleSheetHelepr() : m_pXmlHelper(std::make_unique<nsPagesWriter::CXmlHelper>()) {}

CPageStyleSheetHelepr::~CPageStyleSheetHelepr() = default;
