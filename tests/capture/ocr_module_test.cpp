// Opening the OCR module: from the fixed places only, with an error that names what is missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PdfCapture/Ocr/OcrModule.h"
#include "jpeg_test_support.h"

namespace {

using jpeg_test::ScratchFolder;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The module this build made: the last of the places, and the one every OCR job of the tests opens.
std::string BuiltModule() {
    const std::vector<std::string> places = nsOcr::OcrModulePlaces();
    return places.empty() ? std::string() : places.back();
}

TEST(OcrModuleTest, PlacesAreFixedAbsolutePathsEndingInTheBuiltModule) {
    const std::vector<std::string> places = nsOcr::OcrModulePlaces();
    ASSERT_FALSE(places.empty());
    for (const std::string& place : places) {
        SCOPED_TRACE(place);
        EXPECT_EQ(place.front(), '/');
        EXPECT_EQ(std::filesystem::path(place).filename(), nsOcr::kOcrModuleFile);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(BuiltModule()));
    std::string error;
    const nsOcr::COcrModuleApi* api = nsOcr::OcrModule(&error);
    ASSERT_NE(api, nullptr) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(api->version, nsOcr::kOcrModuleVersion);
}

TEST(OcrModuleTest, WhatCannotBeOpenedIsNamed) {
    ScratchFolder dir;
    const std::string absent = dir.path + "absent/" + nsOcr::kOcrModuleFile;
    const std::string text = dir.path + "text.so";
    std::ofstream(text) << "not a shared object";
    std::filesystem::create_directories(dir.path + "folder.so");
    struct Case {
        const char* name;
        std::vector<std::string> places;
        std::vector<std::string> said;  // parts the error must hold
    };
    const Case cases[] = {
        {"nowhere to look", {}, {"velmora_ocr.so is missing"}},
        {"no file in any place", {absent, dir.path + "folder.so"}, {"velmora_ocr.so is missing", absent, "folder.so"}},
        {"not a shared object", {absent, text}, {text, "cannot be loaded"}},
        // A real library, but no module of this build.
        {"another library", {"/lib/x86_64-linux-gnu/libz.so.1"}, {"libz.so.1", "is not the one this program was built with"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(nsOcr::OpenOcrModule(c.places, error), nullptr);
        for (const std::string& part : c.said) EXPECT_TRUE(Contains(error, part)) << error;
    }
}

TEST(OcrModuleTest, TheFirstPlaceHoldingAFileIsTaken) {
    ScratchFolder dir;
    std::string error;
    const nsOcr::COcrModuleApi* api =
        nsOcr::OpenOcrModule({dir.path + nsOcr::kOcrModuleFile, BuiltModule()}, error);
    ASSERT_NE(api, nullptr) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(api->layout, sizeof(nsOcr::COcrWord));
    // A file in an earlier place wins even when it is no module: nothing later is tried behind it.
    const std::string text = dir.path + nsOcr::kOcrModuleFile;
    std::ofstream(text) << "not a shared object";
    EXPECT_EQ(nsOcr::OpenOcrModule({text, BuiltModule()}, error), nullptr);
    EXPECT_TRUE(Contains(error, text)) << error;
}

}  // namespace
