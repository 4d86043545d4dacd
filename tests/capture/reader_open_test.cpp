// Opening documents with the page reader: passwords, bad inputs, engine failure, password probes,
// non-ASCII paths and image output.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/MuInterface.h"
#include "PdfCapture/Reader/EngineDocument.h"
#include "capture_paths.h"
#include "common/helpers_scratch.h"

namespace {

using capture_paths::Fixture;

using helpers_test::ScratchDir;

// Makes every new engine context fail while it lives.
class NoEngineContexts {
public:
    // The factory is replaced for every reader, not for a chosen one, so an object of this class
    // must outlive all the calls that are meant to fail.
    NoEngineContexts() {
        nsReader::SetEngineContextFactoryForTesting([]() -> fz_context* { return nullptr; });
    }
    // Passing null brings the usual factory back. Doing it in the destructor covers a test that
    // returns early from a failed ASSERT; otherwise the tests after it would get no context
    // either.
    ~NoEngineContexts() { nsReader::SetEngineContextFactoryForTesting(nullptr); }
    // A copy would restore the factory when it was destroyed, while the first object was still
    // meant to hold it off.
    NoEngineContexts(const NoEngineContexts&) = delete;
    NoEngineContexts& operator=(const NoEngineContexts&) = delete;
};

// The state that every failed Open must leave behind. PageCount is 0 here, not the negative code
// that Open returned.
void ExpectClosed(const CMuInterface& reader) {
    EXPECT_FALSE(reader.HasEngineDocument());
    EXPECT_EQ(reader.m_pContext, nullptr);
    EXPECT_EQ(reader.m_pGlyphNames, nullptr);
    EXPECT_EQ(reader.PageCount(), 0);
    EXPECT_TRUE(reader.m_strPassword.empty());
}

// An unencrypted file has nothing to check a password against, so even a wrong one is no error and
// the result is the page count.
TEST(ReaderOpen, PlainDocumentOpensWhateverThePasswords) {
    const std::vector<std::pair<std::string, std::string>> passwords = {
        {"", ""}, {"wrong", ""}, {"", "wrong"}, {"user", "owner"}};
    for (const auto& [user, owner] : passwords) {
        CMuInterface reader(false);
        EXPECT_EQ(reader.Open(Fixture("text_two_pages.pdf"), user, owner), 2) << user << "/" << owner;
        EXPECT_TRUE(reader.HasEngineDocument());
        EXPECT_EQ(reader.PageCount(), 2);
        EXPECT_NE(reader.m_pGlyphNames, nullptr);
        // The probe runs while the reader holds the same file open, and must give the same answer
        // as Open.
        EXPECT_EQ(reader.TryPassword(Fixture("text_two_pages.pdf"), user, owner), 2);
    }
}

// Open and TryPassword must agree row by row: a page count on success, -4 when the password is
// refused.
TEST(ReaderOpen, EncryptedDocumentsTryOnlyOnePassword) {
    struct Row {
        std::string user, owner;
        int result;
    };
    // The user password wins whenever it is given, so a wrong one is not rescued by the owner's.
    const std::vector<Row> rows = {
        {"", "owner", 2}, {"user", "", 2}, {"user", "wrong", 2}, {"owner", "", 2},
        {"wrong", "owner", -4}, {"", "", -4}, {"", "wrong", -4}, {"User", "", -4}};
    for (const char* file : {"enc_aes256.pdf", "enc_rc4_128.pdf"}) {
        for (const Row& row : rows) {
            const std::string what = std::string(file) + " user '" + row.user + "' owner '" + row.owner + "'";
            CMuInterface reader(false);
            // The probe comes before Open, so the check after it sees a reader that has had no
            // document at all.
            EXPECT_EQ(reader.TryPassword(Fixture(file), row.user, row.owner), row.result) << what;
            EXPECT_FALSE(reader.HasEngineDocument()) << what;
            EXPECT_EQ(reader.Open(Fixture(file), row.user, row.owner), row.result) << what;
            if (row.result < 0) {
                ExpectClosed(reader);
            } else {
                // The password kept is the one that was tried: "user" for the row with "user" and
                // "wrong", and "owner" when the user password is empty.
                EXPECT_EQ(reader.m_strPassword, row.user.empty() ? row.owner : row.user) << what;
                EXPECT_TRUE(reader.HasEngineDocument()) << what;
            }
        }
    }
}

TEST(ReaderOpen, UnreadableFilesGiveMinusFiveAndHoldNothing) {
    ScratchDir dir;
    const std::wstring missing = dir.wat("missing.pdf");
    // An empty name gives the scratch folder itself, a path that exists but is not a file.
    const std::wstring folder = dir.wat("");
    helpers_test::WriteBytes(dir.at("empty.pdf"), "");
    for (const std::wstring& path : {Fixture("garbage.pdf"), Fixture("truncated.pdf"), missing, folder,
                                     dir.wat("empty.pdf")}) {
        CMuInterface reader(false);
        // A password is passed, yet the result is -5 and not -4: an unreadable file fails before
        // any password counts.
        EXPECT_EQ(reader.Open(path, "user", ""), -5);
        ExpectClosed(reader);
        EXPECT_EQ(reader.TryPassword(path, "", ""), -5);
    }
}

// Open lets go of the old document even when the new one is refused, so a caller cannot fall back
// on the earlier file after a failure.
TEST(ReaderOpen, AFailedOpenClosesTheDocumentOpenedBefore) {
    CMuInterface reader(false);
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    EXPECT_EQ(reader.Open(Fixture("enc_aes256.pdf"), "wrong", ""), -4);
    ExpectClosed(reader);
    nsPDFData::CTextPage* page = reader.Read(1, true, false, false);
    ASSERT_NE(page, nullptr);
    // The width of 0 shows that nothing is left of the first document, whose pages are 612 wide.
    EXPECT_EQ(page->m_layout.siz.sx, 0.0f);
}

// Open reports the missing context on stderr and returns -1, while TryPassword returns the same
// code in silence.
TEST(ReaderOpen, NoEngineContextGivesMinusOneAndOneMessage) {
    NoEngineContexts noContexts;
    CMuInterface reader(false);
    testing::internal::CaptureStderr();
    const int result = reader.Open(Fixture("text_two_pages.pdf"), "", "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot initialise context\n");
    EXPECT_EQ(result, -1);
    ExpectClosed(reader);

    testing::internal::CaptureStderr();
    EXPECT_EQ(reader.TryPassword(Fixture("text_two_pages.pdf"), "", ""), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Image output keeps no engine document, but its Open needs a context too, so it must fail
    // with the same code and message.
    reader.setType(nsPDFData::emImage, nsPDFData::emWordOptionNone);
    testing::internal::CaptureStderr();
    EXPECT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot initialise context\n");
}

// A probe works apart from the open document, whatever its outcome. The test notes the reader's
// pointers first, then compares them after a refused, an unreadable and a successful probe.
TEST(ReaderOpen, TryPasswordLeavesTheReaderAlone) {
    CMuInterface reader(false);
    reader.setType(nsPDFData::emDocx, nsPDFData::emWordOption1);
    reader.setCanReleasePage(false);
    ASSERT_EQ(reader.Open(Fixture("enc_rc4_128.pdf"), "user", ""), 2);
    nsPDFData::CTextPage* page = reader.Read(1, true, false, false);
    fz_context* ctx = reader.m_pContext;
    pdf_document* doc = reader.m_pDocument;
    const auto* glyphNames = reader.m_pGlyphNames.get();

    EXPECT_EQ(reader.TryPassword(Fixture("enc_aes256.pdf"), "wrong", "owner"), -4);
    EXPECT_EQ(reader.TryPassword(Fixture("garbage.pdf"), "", ""), -5);
    EXPECT_EQ(reader.TryPassword(Fixture("three_pages.pdf"), "", ""), 3);

    EXPECT_EQ(reader.m_pContext, ctx);
    EXPECT_EQ(reader.m_pDocument, doc);
    EXPECT_EQ(reader.m_pGlyphNames.get(), glyphNames);
    EXPECT_EQ(reader.getTextPage(), page);
    EXPECT_EQ(reader.m_strPassword, "user");
    EXPECT_EQ(reader.m_wstrPath, Fixture("enc_rc4_128.pdf"));
    EXPECT_EQ(reader.m_fileType, nsPDFData::emDocx);
    EXPECT_FALSE(reader.m_bCanReleasePage);
    // The last probe counted three pages, so a 2 here shows that its count did not reach the
    // reader.
    EXPECT_EQ(reader.PageCount(), 2);
    // The open document still reads.
    EXPECT_EQ(reader.Read(2, true, false, false)->m_layout.siz.sy, 792.0f);
}

TEST(ReaderOpen, NonAsciiPathsOpen) {
    ScratchDir dir;
    // The names are spelled as UTF-8 bytes. A hex escape swallows every hex digit that follows it,
    // so each must be followed by another kind of character, as the s, the dot, the space and the
    // backslashes are here.
    for (const std::string name : {"R\xC3\xA9sum\xC3\xA9.pdf", "\xE5\xB1\xA5\xE6\xAD\xB4\xE6\x9B\xB8 \xE6\x96\x87.pdf"}) {
        // The file system call takes the name as bytes, while the reader below takes the wide form
        // of the same path.
        std::filesystem::copy_file(std::string(VELMORA_FIXTURES_DIR) + "/text_two_pages.pdf", dir.at(name));
        CMuInterface reader(false);
        EXPECT_EQ(reader.TryPassword(dir.wat(name), "", ""), 2) << name;
        EXPECT_EQ(reader.Open(dir.wat(name), "", ""), 2) << name;
    }
}

// For image output, Open still checks the file and the password and returns the page count or the
// error code, although no document stays open afterwards.
TEST(ReaderOpen, ImageOutputAuthenticatesLikeEveryOtherType) {
    struct Row {
        std::string file, user;
        int result;
    };
    const std::vector<Row> rows = {{"text_two_pages.pdf", "", 2}, {"enc_aes256.pdf", "user", 2},
                                   {"enc_aes256.pdf", "wrong", -4}, {"enc_rc4_128.pdf", "", -4},
                                   {"garbage.pdf", "", -5},         {"truncated.pdf", "", -5}};
    for (const Row& row : rows) {
        CMuInterface reader(false);
        reader.setType(nsPDFData::emImage, nsPDFData::emWordOptionNone);
        EXPECT_EQ(reader.Open(Fixture(row.file), row.user, ""), row.result) << row.file << " " << row.user;
        // Image output keeps no engine document of its own.
        EXPECT_FALSE(reader.HasEngineDocument());
        if (row.result < 0) {
            EXPECT_TRUE(reader.m_strPassword.empty());
        }
    }
}

// Opening again without a Close must replace the first document entirely.
TEST(ReaderOpen, ReopeningSwitchesDocuments) {
    CMuInterface reader;
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", ""), 2);
    ASSERT_EQ(reader.Open(Fixture("three_pages.pdf"), "", ""), 3);
    EXPECT_EQ(reader.PageCount(), 3);
    EXPECT_NE(reader.m_pGlyphNames, nullptr);
    // Page 3 exists in the second file alone; read from the first it would come back empty, with
    // width 0.
    EXPECT_EQ(reader.Read(3, true, false, false)->m_layout.siz.sx, 300.0f);
}

}  // namespace
