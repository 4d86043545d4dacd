#include "NumbersLib/NumbersJobWriter.h"

#include "NumbersLib/NumbersWriter.h"

namespace nsNumbersWriter {

namespace {

class CNumbersJobWriter : public CJobWriter {
public:
    explicit CNumbersJobWriter(CNumbersWriter& writer) : m_writer(writer) {}
    void Init(const SJobDescription& job) override {
        m_job = job;
        nsPDFData::NumbersConvertOption option;
        option.bConvertTable = job.numbersTable;
        option.bConvertText = job.numbersText;
        option.bConvertImage = job.numbersImage;
        option.bOnePageOneSheet = job.numbersOnePageOneSheet;
        option.bConvertCellToNumber = job.numbersCellToNumber;
        option.bConvertCellToNumber2 = job.numbersCellToNumber2;
        m_writer.InitNumbersConvert(job.pageCount, nsPDFData::emNumbers, job.destFile, job.resourcePath, job.tempPath,
                                    job.measure, option);
    }
    void WritePage(const nsPDFData::CTextPage& page, int position) override {
        m_writer.WritePage(page, position, m_job.numbersKeepTextAttributes);
    }
    bool FinalWrite() override { return m_writer.WritePagesFile(m_job.destDir); }
    void Close() override { m_writer.Close(); }

private:
    CNumbersWriter& m_writer;
    SJobDescription m_job;
};

}  // namespace

std::unique_ptr<CJobWriter> MakeNumbersJobWriter(CNumbersWriter& writer) {
    return std::make_unique<CNumbersJobWriter>(writer);
}

}  // namespace nsNumbersWriter
