// Opening documents with the page reader: passwords, bad inputs, engine failure, password probes,
// non-ASCII paths and image output.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/MuInterface.h"
#include "PdfCapture/Reader/EngineDocument.h"
#include "Pipeline/PageReader.h"
#include "capture/capture_paths.h"
#include "common/helpers_scratch.h"

namespace {

using capture_paths::Fixture;

using helpers_test::ScratchDir;
using nsPipeline::CPageReader;
using nsPipeline::SReadSettings;

// By default this asks for no file type and no word option, with table building on; the rest keeps
// the defaults of SReadSettings. Tests that need image or docx output change the value before they
// pass it to Open.
SReadSettings Settings(nsPDFData::EFileType type = nsPDFData::emFileTypeNone,
                       nsPDFData::EWordOption option = nsPDFData::emWordOptionNone) {
    SReadSettings s;
    s.type = type;
    s.wordOption = option;
    s.buildTables = true;
    return s;
}

// Makes every new engine context fail while it lives.
class NoEngineContexts {
public:
    NoEngineContexts() {
        nsReader::SetEngineContextFactoryForTesting([]() -> fz_context* { return nullptr; });
    }
    // The factory is set through a free function and outlives any reader, so it must be cleared
    // here, or later tests in the same process would still get null contexts.
    ~NoEngineContexts() { nsReader::SetEngineContextFactoryForTesting(nullptr); }
    // With two guards alive, the first one destroyed would clear the factory under the other, so
    // copying is ruled out.
    NoEngineContexts(const NoEngineContexts&) = delete;
    NoEngineContexts& operator=(const NoEngineContexts&) = delete;
};

// Checks what a failed Open must leave behind: no document, context, glyph names, pages or
// password. It uses EXPECT throughout, so one leftover does not hide the next and the caller's
// loop goes on.
void ExpectClosed(const CPageReader& reader) {
    const CMuInterface& doc = reader.Document();
    EXPECT_FALSE(doc.HasEngineDocument());
    EXPECT_EQ(doc.Context(), nullptr);
    EXPECT_EQ(doc.GlyphNames(), nullptr);
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_FALSE(doc.HoldsPassword());
}

TEST(ReaderOpen, PlainDocumentOpensWhateverThePasswords) {
    SReadSettings settings = Settings();
    // The file needs no password, so wrong or needless ones must be ignored: all four pairs give
    // the page count, 2, from Open and TryPassword alike.
    const std::vector<std::pair<std::string, std::string>> passwords = {
        {"", ""}, {"wrong", ""}, {"", "wrong"}, {"user", "owner"}};
    for (const auto& [user, owner] : passwords) {
        CPageReader reader(false);
        EXPECT_EQ(reader.Open(Fixture("text_two_pages.pdf"), user, owner, settings), 2) << user << "/" << owner;
        EXPECT_TRUE(reader.Document().HasEngineDocument());
        EXPECT_EQ(reader.Document().PageCount(), 2);
        EXPECT_NE(reader.Document().GlyphNames(), nullptr);
        EXPECT_EQ(reader.TryPassword(Fixture("text_two_pages.pdf"), user, owner), 2);
    }
}

TEST(ReaderOpen, EncryptedDocumentsTryOnlyOnePassword) {
    SReadSettings settings = Settings();
    // The result is the page count when the password is accepted and -4 when it is refused.
    struct Row {
        std::string user, owner;
        int result;
    };
    // The user password wins whenever it is given, so a wrong one is not rescued by the owner's.
    const std::vector<Row> rows = {
        {"", "owner", 2}, {"user", "", 2}, {"user", "wrong", 2}, {"owner", "", 2},
        {"wrong", "owner", -4}, {"", "", -4}, {"", "wrong", -4}, {"User", "", -4}};
    // Both files take the same passwords, so one table of rows serves both ciphers. The owner's
    // password also works in the user slot, the owner slot counts only when the user slot is
    // empty, and "User" fails because case matters.
    for (const char* file : {"enc_aes256.pdf", "enc_rc4_128.pdf"}) {
        for (const Row& row : rows) {
            const std::string what = std::string(file) + " user '" + row.user + "' owner '" + row.owner + "'";
            CPageReader reader(false);
            // The probe runs before Open so that the next check can show it left the fresh reader
            // without a document; after a successful Open that would no longer be visible.
            EXPECT_EQ(reader.TryPassword(Fixture(file), row.user, row.owner), row.result) << what;
            EXPECT_FALSE(reader.Document().HasEngineDocument()) << what;
            EXPECT_EQ(reader.Open(Fixture(file), row.user, row.owner, settings), row.result) << what;
            if (row.result < 0) {
                ExpectClosed(reader);
            } else {
                EXPECT_TRUE(reader.Document().HoldsPassword()) << what;
                EXPECT_TRUE(reader.Document().HasEngineDocument()) << what;
            }
        }
    }
}

TEST(ReaderOpen, UnreadableFilesGiveMinusFiveAndHoldNothing) {
    SReadSettings settings = Settings();
    ScratchDir dir;
    const std::wstring missing = dir.wat("missing.pdf");
    const std::wstring folder = dir.wat("");
    // This file exists but holds no bytes, which is a different case from the missing one.
    helpers_test::WriteBytes(dir.at("empty.pdf"), "");
    for (const std::wstring& path : {Fixture("garbage.pdf"), Fixture("truncated.pdf"), missing, folder,
                                     dir.wat("empty.pdf")}) {
        CPageReader reader(false);
        // A password is supplied, yet the answer must be -5 and not -4: a file that cannot be read
        // is not reported as a refused password.
        EXPECT_EQ(reader.Open(path, "user", "", settings), -5);
        ExpectClosed(reader);
        EXPECT_EQ(reader.TryPassword(path, "", ""), -5);
    }
}

TEST(ReaderOpen, AFailedOpenClosesTheDocumentOpenedBefore) {
    SReadSettings settings = Settings();
    CPageReader reader(false);
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", "", settings), 2);
    // The failure comes after a good open on the same reader. The two-page document must be gone
    // afterwards, not kept as a fallback.
    EXPECT_EQ(reader.Open(Fixture("enc_aes256.pdf"), "wrong", "", settings), -4);
    ExpectClosed(reader);
    // Reading from a closed reader still returns a page, one of zero width, so callers cannot use
    // null to tell that nothing is open.
    nsPDFData::CTextPage* page = reader.Read(1, settings);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_layout.siz.sx, 0.0f);
}

TEST(ReaderOpen, NoEngineContextGivesMinusOneAndOneMessage) {
    SReadSettings settings = Settings();
    // The guard is declared before the reader, so a context made at any point of the reader's life
    // would fail.
    NoEngineContexts noContexts;
    CPageReader reader(false);
    testing::internal::CaptureStderr();
    const int result = reader.Open(Fixture("text_two_pages.pdf"), "", "", settings);
    // The whole captured text is compared, so a repeated message fails the test just as a missing
    // one does.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot initialise context\n");
    EXPECT_EQ(result, -1);
    ExpectClosed(reader);

    // The probe reports the same -1 but prints nothing; only Open writes the message.
    testing::internal::CaptureStderr();
    EXPECT_EQ(reader.TryPassword(Fixture("text_two_pages.pdf"), "", ""), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    settings.type = nsPDFData::emImage;
    testing::internal::CaptureStderr();
    EXPECT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", "", settings), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot initialise context\n");
}

TEST(ReaderOpen, TryPasswordLeavesTheReaderAlone) {
    SReadSettings settings = Settings();
    CPageReader reader(false);
    settings = Settings(nsPDFData::emDocx, nsPDFData::emWordOption1);
    settings.canReleasePage = false;
    ASSERT_EQ(reader.Open(Fixture("enc_rc4_128.pdf"), "user", "", settings), 2);
    nsPDFData::CTextPage* page = reader.Read(1, settings);
    // These pointers are kept to compare identity later: the probes must leave the very same
    // context and glyph names in place, not equivalent ones.
    fz_context* ctx = reader.Document().Context();
    const auto* glyphNames = reader.Document().GlyphNames();

    // The three probes end in a refused password, an unreadable file and a success with 3 pages.
    // None of these outcomes may disturb the open two-page document.
    EXPECT_EQ(reader.TryPassword(Fixture("enc_aes256.pdf"), "wrong", "owner"), -4);
    EXPECT_EQ(reader.TryPassword(Fixture("garbage.pdf"), "", ""), -5);
    EXPECT_EQ(reader.TryPassword(Fixture("three_pages.pdf"), "", ""), 3);

    EXPECT_EQ(reader.Document().Context(), ctx);
    EXPECT_TRUE(reader.Document().HasEngineDocument());
    EXPECT_EQ(reader.Document().GlyphNames(), glyphNames);
    EXPECT_EQ(reader.getTextPage(), page);
    EXPECT_TRUE(reader.Document().HoldsPassword());
    EXPECT_EQ(reader.Document().Path(), Fixture("enc_rc4_128.pdf"));
    EXPECT_EQ(reader.KeptPageCount(), 0u);
    EXPECT_EQ(reader.Document().PageCount(), 2);
    // The open document still reads.
    EXPECT_EQ(reader.Read(2, settings)->m_layout.siz.sy, 792.0f);
}

TEST(ReaderOpen, NonAsciiPathsOpen) {
    SReadSettings settings = Settings();
    ScratchDir dir;
    // The names are UTF-8 bytes, one with two-byte sequences and one with three-byte sequences and
    // a space, so both lengths go through the conversion to a wide path.
    for (const std::string name : {"R\xC3\xA9sum\xC3\xA9.pdf", "\xE5\xB1\xA5\xE6\xAD\xB4\xE6\x9B\xB8 \xE6\x96\x87.pdf"}) {
        std::filesystem::copy_file(std::string(VELMORA_FIXTURES_DIR) + "/text_two_pages.pdf", dir.at(name));
        CPageReader reader(false);
        EXPECT_EQ(reader.TryPassword(dir.wat(name), "", ""), 2) << name;
        EXPECT_EQ(reader.Open(dir.wat(name), "", "", settings), 2) << name;
    }
}

TEST(ReaderOpen, ImageOutputAuthenticatesLikeEveryOtherType) {
    SReadSettings settings = Settings();
    struct Row {
        std::string file, user;
        int result;
    };
    // The rows cover no password needed, the right one, a wrong one, a missing one and unreadable
    // files; the codes are those of the other output types.
    const std::vector<Row> rows = {{"text_two_pages.pdf", "", 2}, {"enc_aes256.pdf", "user", 2},
                                   {"enc_aes256.pdf", "wrong", -4}, {"enc_rc4_128.pdf", "", -4},
                                   {"garbage.pdf", "", -5},         {"truncated.pdf", "", -5}};
    for (const Row& row : rows) {
        CPageReader reader(false);
        settings.type = nsPDFData::emImage;
        EXPECT_EQ(reader.Open(Fixture(row.file), row.user, "", settings), row.result) << row.file << " " << row.user;
        // Image output keeps no engine document of its own.
        EXPECT_FALSE(reader.Document().HasEngineDocument());
        // Only failures are checked for a held password, since the successful rows include a file
        // that needs none.
        if (row.result < 0) {
            EXPECT_FALSE(reader.Document().HoldsPassword());
        }
    }
}

TEST(ReaderOpen, ReopeningSwitchesDocuments) {
    SReadSettings settings = Settings();
    CPageReader reader;
    ASSERT_EQ(reader.Open(Fixture("text_two_pages.pdf"), "", "", settings), 2);
    // There is no Close in between: Open itself has to replace the first document.
    ASSERT_EQ(reader.Open(Fixture("three_pages.pdf"), "", "", settings), 3);
    EXPECT_EQ(reader.Document().PageCount(), 3);
    EXPECT_NE(reader.Document().GlyphNames(), nullptr);
    // Page 3 lies beyond the first document's two pages, so a correct width can only come from the
    // second one.
    EXPECT_EQ(reader.Read(3, settings)->m_layout.siz.sx, 300.0f);
}

}  // namespace
