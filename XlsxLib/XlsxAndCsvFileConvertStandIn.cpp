// Placeholder until the spreadsheet writer from detected tables lands: accepts every call, writes nothing.
#include "XlsxLib/XlsxAndCsvFileConvert.h"

CXlsxAndCsvFileConvert::CXlsxAndCsvFileConvert() = default;
CXlsxAndCsvFileConvert::~CXlsxAndCsvFileConvert() = default;

void CXlsxAndCsvFileConvert::InitXlsxAndCsvFileConvert(int, std::wstring, std::wstring, std::wstring,
                                                       GetStringWidthFunc, bool, bool, bool, bool,
                                                       nsPDFData::EFileType, bool, bool, int, bool) {}

void CXlsxAndCsvFileConvert::WritePage(const nsPDFData::CTextPage&, int) {}

bool CXlsxAndCsvFileConvert::WriteFile(const std::wstring&) { return false; }

void CXlsxAndCsvFileConvert::Close() {}
