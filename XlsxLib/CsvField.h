#pragma once
// CSV pieces both spreadsheet writers share: file names, quoting, the formula guard and the UTF-8 file.

#include <string>

namespace nsXlsxPackage {

// "sheet.csv" for all pages on one sheet, else "Page<n>.csv".
std::wstring CsvFileName(bool allInOneSheet, int pagePosition);

// A field spreadsheet programs would read as a formula or a command: it starts with = + - @, a tab or a
// carriage return.
bool StartsLikeFormula(const std::wstring& field);
// The field with a leading apostrophe when it starts like a formula and is not a plain number (the
// caller's own number test decides that), else unchanged. Quoting alone does not stop a spreadsheet
// from evaluating "=..." when it imports the file.
std::wstring GuardCsvFormula(const std::wstring& field, bool isNumber);

// Appends the text with every double quote doubled (the caller writes the enclosing quotes).
void AppendCsvEscaped(std::wstring& out, const std::wstring& text);

// Writes the content as UTF-8 without byte-order mark to folder + "/" + name. False on failure.
bool WriteCsvFile(const std::wstring& folder, const std::wstring& name, const std::wstring& content);
// The same, appended to the file (created empty first when fresh), so a file of many pages is written page
// by page. False on failure.
bool AppendCsvFile(const std::wstring& folder, const std::wstring& name, const std::wstring& content, bool fresh);

}  // namespace nsXlsxPackage
