// The one table of destination types: every type has a row of its own that its name finds again,
// and the settings that choose the capture, the passes and the job's handling per type.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Common/BaseData/DestinationTypes.h"

namespace {

using namespace nsPDFData;

// Follows each type from number to row to name and back to the row. Rows are compared by address,
// so both lookups must hand out the same table entry; an equal copy would fail.
TEST(DestinationTypes, EveryTypeHasOneRowThatItsNameFindsAgain) {
    std::set<std::string> names;
    // The range 1 to 13 is written out here and in the window test, so a new type 14 goes
    // unchecked until both loops grow, and it must also leave the list of unknown numbers below.
    for (int type = 1; type <= 13; ++type) {
        const SDestinationType* row = FindDestinationType(type);
        // ASSERT ends the test on a null row, because the lines after it dereference the pointer.
        ASSERT_NE(row, nullptr) << type;
        EXPECT_EQ(row->type, type);
        EXPECT_EQ(&DestinationTypeOf(type), row);
        const std::string name = row->commandLineName;
        EXPECT_FALSE(name.empty()) << type;
        // insert() returns false in second when the name is already in the set, so two types
        // sharing a command-line name fail here.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(FindDestinationTypeByName(name), row) << name;
    }
    // Numbers just outside the range and further off. The Find function answers null, while
    // DestinationTypeOf still returns a row, one with everything checked here switched off, so its
    // result can be read without a null check.
    for (int type : {-1, 0, 14, 100}) {
        EXPECT_EQ(FindDestinationType(type), nullptr) << type;
        const SDestinationType& none = DestinationTypeOf(type);
        EXPECT_EQ(none.type, emFileTypeNone);
        EXPECT_EQ(none.layout, ELayoutPass::None);
        EXPECT_FALSE(none.tablePasses || none.dividesImages || none.ocrAllowed);
    }
    // Names match exactly: upper case, a trailing space or the type's number is refused, and
    // "none" does not reach the fallback row.
    for (const char* name : {"", "DOCX", "docx ", "1", "none"}) EXPECT_EQ(FindDestinationTypeByName(name), nullptr) << name;
}

// What each type asks of the page read; a change here changes what the writers receive.
TEST(DestinationTypes, ReadingSettingsPerType) {
    // The rows below fill these fields by position. Two neighbouring bools swapped in a row would
    // still compile, so keep this order in mind when editing.
    struct Case {
        int type;
        bool tablePasses, dividesImages, cover, ocrAllowed;
        ELayoutPass layout;
        EOcrPass ocrPass;
        EOcrText ocrText;
        bool ocrFonts;
    };
    using L = ELayoutPass;
    using O = EOcrPass;
    using T = EOcrText;
    const Case cases[] = {
        {1, true, true, true, true, L::Flowing, O::Words, T::Positioned, true},
        {2, true, true, true, true, L::Slides, O::Slides, T::Positioned, true},
        {3, true, false, false, true, L::Sheet, O::Sheet, T::Positioned, false},
        {4, true, false, false, true, L::Sheet, O::Sheet, T::Positioned, false},
        {5, false, false, false, true, L::Words, O::None, T::Plain, false},
        {6, false, true, false, true, L::Book, O::None, T::Positioned, true},
        {7, true, true, false, true, L::Book, O::None, T::None, false},
        {8, false, true, false, false, L::None, O::None, T::None, false},
        {9, true, true, false, true, L::Flowing, O::Words, T::Positioned, true},
        {10, true, true, false, true, L::Flowing, O::Words, T::Positioned, true},
        {11, true, true, false, false, L::Pages, O::Words, T::Positioned, true},
        {12, true, true, false, false, L::Words, O::Words, T::None, false},
        {13, true, true, false, false, L::Words, O::Words, T::None, false},
    };
    for (const Case& c : cases) {
        const SDestinationType& row = DestinationTypeOf(c.type);
        EXPECT_EQ(row.tablePasses, c.tablePasses) << c.type;
        EXPECT_EQ(row.dividesImages, c.dividesImages) << c.type;
        EXPECT_EQ(row.coverOnFirstPage, c.cover) << c.type;
        // This flag is separate from ocrPass: types 11 to 13 expect it false and still expect the
        // Words pass.
        EXPECT_EQ(row.ocrAllowed, c.ocrAllowed) << c.type;
        EXPECT_EQ(row.layout, c.layout) << c.type;
        EXPECT_EQ(row.ocrPass, c.ocrPass) << c.type;
        EXPECT_EQ(row.ocrText, c.ocrText) << c.type;
        EXPECT_EQ(row.ocrWordFonts, c.ocrFonts) << c.type;
        // The remaining flags are derived from the type number instead of having columns. Type 7,
        // for example, expects OCR table areas but no writer, and type 8 expects saved page images
        // and no table areas.
        EXPECT_EQ(row.ocrTableAreas, c.type != 5 && c.type != 8) << c.type;
        EXPECT_EQ(row.book, c.type == 6) << c.type;
        EXPECT_EQ(row.savesPageImages, c.type == 8) << c.type;
        EXPECT_EQ(row.iWorkPictureNames, c.type >= 11) << c.type;
        // Types 3 and 4 have equal rows in the table above and differ here: only 4 writes to a
        // folder.
        EXPECT_EQ(row.destinationIsFolder, c.type == 4 || c.type == 8) << c.type;
        EXPECT_EQ(row.hasWriter, c.type != 7) << c.type;
    }
}

// The writer each type gets and the command-line options it takes; types sharing a writer share
// its options.
TEST(DestinationTypes, WriterAndCommandLineOptionsPerType) {
    struct Case {
        int type;
        EWriter writer;
        bool wordOption, pageBanners, numbersOptions, textInTextBoxes;
    };
    using W = EWriter;
    // Types 9 and 10 share the Rtf writer and so repeat the same options; the Word option belongs
    // to them as well as to type 1.
    const Case cases[] = {
        {1, W::Word, true, false, false, false},          {2, W::Presentation, false, false, false, false},
        {3, W::Sheet, false, false, false, false},        {4, W::Sheet, false, false, false, false},
        {5, W::Text, false, true, false, false},          {6, W::Book, false, false, false, false},
        {7, W::None, false, false, false, false},         {8, W::None, false, false, false, false},
        {9, W::Rtf, true, false, false, false},           {10, W::Rtf, true, false, false, false},
        {11, W::Pages, false, false, false, true},        {12, W::Numbers, false, false, true, false},
        {13, W::Keynote, false, false, false, false},
    };
    for (const Case& c : cases) {
        const SDestinationType& row = DestinationTypeOf(c.type);
        EXPECT_EQ(row.writer, c.writer) << c.type;
        EXPECT_EQ(row.takesWordOption, c.wordOption) << c.type;
        EXPECT_EQ(row.takesPageBanners, c.pageBanners) << c.type;
        EXPECT_EQ(row.takesNumbersOptions, c.numbersOptions) << c.type;
        EXPECT_EQ(row.textInTextBoxes, c.textInTextBoxes) << c.type;
        EXPECT_EQ(row.sheet, c.type == 3 || c.type == 4) << c.type;
    }
    // A number outside the table gets the fallback row, whose writer must be None.
    EXPECT_EQ(DestinationTypeOf(14).writer, W::None);
}

// The window lists the types by their place in the popup: every listed row has its own place, the
// places run on without a gap, and every row has a title and a name for the file list.
TEST(DestinationTypes, WindowPlacesAndTitles) {
    std::set<int> places;
    std::set<std::string> titles;
    for (int type = 1; type <= 13; ++type) {
        const SDestinationType& row = DestinationTypeOf(type);
        // Adds the type number to each failure in this pass of the loop, including the messages
        // that don't print it.
        SCOPED_TRACE(type);
        EXPECT_NE(std::string(row.windowTitle), "");
        EXPECT_NE(std::wstring(row.shortName), L"");
        EXPECT_TRUE(titles.insert(row.windowTitle).second) << "titles are told apart";
        EXPECT_EQ(FindDestinationTypeByTitle(row.windowTitle), &row);
        // Position 0 marks a type the window doesn't list. The skip comes after the title checks,
        // so unlisted types still need a unique title that finds them.
        if (row.windowPosition == 0) continue;
        EXPECT_TRUE(places.insert(row.windowPosition).second) << "one row a place";
        EXPECT_EQ(FindDestinationTypeAtPosition(row.windowPosition), &row);
    }
    // Stops here on an empty set, since dereferencing begin() or rbegin() below would be
    // undefined.
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(*places.begin(), 1);
    // The places are distinct whole numbers starting at 1, so the largest equals the count only
    // when none is missing. Places 1, 2 and 4 would give 4 against a size of 3.
    EXPECT_EQ(*places.rbegin(), static_cast<int>(places.size())) << "no gap";
    EXPECT_EQ(FindDestinationTypeAtPosition(0), nullptr);
    EXPECT_EQ(FindDestinationTypeAtPosition(static_cast<int>(places.size()) + 1), nullptr);
    // The lookup takes the whole title, and no row is titled just "Word".
    EXPECT_EQ(FindDestinationTypeByTitle("Word"), nullptr);
    EXPECT_EQ(DestinationTypeOf(7).windowPosition, 0) << "Html has no item";
}

}  // namespace
