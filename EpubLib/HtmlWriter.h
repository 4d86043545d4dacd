#pragma once
// EPUB writer: one EPUB 2 book per job. One instance lives in the driver and is used from its worker
// thread only; the entry points are virtual so that the driver can be exercised with a recording
// writer.

#include <string>

namespace nsPDFData {
class CTextPage;
}

namespace nsEPubWriter {

class CHtmlWriter {
public:
    CHtmlWriter();
    virtual ~CHtmlWriter();
    CHtmlWriter(const CHtmlWriter&) = delete;
    CHtmlWriter& operator=(const CHtmlWriter&) = delete;

    // Starts the book folder; returns the folder the reader saves the book's images into.
    virtual std::wstring Init(int pageCount, const std::wstring& destPath, const std::wstring& tempPath,
                              const std::wstring& title);
    virtual void SetAddWhiteLine(bool addWhiteLine);
    virtual void WritePage(const nsPDFData::CTextPage* page, int position);
    // False when the book could not be written.
    virtual bool WriteHtmlFile(const std::wstring& destDir);
};

}  // namespace nsEPubWriter
