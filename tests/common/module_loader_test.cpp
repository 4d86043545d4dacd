// Opening the modules the programs load on first use: only from the places given, the first place
// holding a file taken, and every failure a null table with an error naming the file or the places.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common/CommonFunction/ModuleLoader.h"
#include "Common/CommonFunction/ZipModuleApi.h"
#include "Platform/ImageModuleApi.h"
#include "helpers_scratch.h"

namespace {

using helpers_test::ScratchDir;
using helpers_test::WriteBytes;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const CModuleKind kImage = {"the image module", "velmora_image.so", VELMORA_IMAGE_MODULE_ENTRY, kImageModuleVersion,
                            sizeof(CImageModuleApi)};
const CModuleKind kZip = {"the archive module", "velmora_zip.so", VELMORA_ZIP_MODULE_ENTRY, kZipModuleVersion,
                          sizeof(CZipEntry)};

CModuleKind WithVersion(CModuleKind kind, int version)
{
    kind.version = version;
    return kind;
}

CModuleKind WithLayout(CModuleKind kind, unsigned layout)
{
    kind.layout = layout;
    return kind;
}

TEST(ModuleLoader, PlacesAreBesideTheProgramItsLibFolderAndTheBuiltPathOnly)
{
    const std::vector<std::string> places = ModulePlaces("velmora_zip.so", VELMORA_ZIP_MODULE_FILE);
    ASSERT_EQ(places.size(), 3u);
    for (const std::string& place : places) {
        SCOPED_TRACE(place);
        EXPECT_EQ(place.front(), '/');
        EXPECT_EQ(std::filesystem::path(place).filename(), "velmora_zip.so");
    }
    EXPECT_TRUE(Contains(places[1], "/../lib/velmora/velmora_zip.so")) << places[1];
    EXPECT_EQ(places.back(), VELMORA_ZIP_MODULE_FILE);
    // A relative or missing build path is never looked in: it would depend on the working folder.
    EXPECT_EQ(ModulePlaces("velmora_zip.so", "build/velmora_zip.so").size(), 2u);
    EXPECT_EQ(ModulePlaces("velmora_zip.so", nullptr).size(), 2u);
}

TEST(ModuleLoader, EachBuiltModuleOpensWithItsOwnKind)
{
    for (const auto& [kind, file] : {std::pair{kImage, VELMORA_IMAGE_MODULE_FILE}, std::pair{kZip, VELMORA_ZIP_MODULE_FILE}}) {
        SCOPED_TRACE(file);
        const CLoadedModule loaded = OpenModule(kind, {file});
        EXPECT_NE(loaded.table, nullptr) << loaded.error;
        EXPECT_EQ(loaded.error, "");
    }
}

TEST(ModuleLoader, WhatCannotBeOpenedIsNamedAndGivesNoTable)
{
    ScratchDir dir;
    const std::string absent = dir.at("absent/velmora_zip.so");
    const std::string text = dir.at("text.so");
    WriteBytes(text, "not a shared object");
    std::filesystem::create_directories(dir.at("folder.so"));
    const std::string notOurs = "is not the one this program was built with";
    struct Case {
        const char* name;
        CModuleKind kind;
        std::vector<std::string> places;
        std::vector<std::string> said;  // parts the error must hold
    };
    const Case cases[] = {
        {"nowhere to look", kZip, {}, {"the archive module velmora_zip.so is missing"}},
        {"no file in any place", kZip, {absent, dir.at("folder.so")},
         {"the archive module velmora_zip.so is missing", absent, "folder.so"}},
        {"not a shared object", kZip, {absent, text}, {"the archive module " + text + " cannot be loaded"}},
        // A real library, but no module of this build.
        {"a library without the entry", kZip, {"/lib/x86_64-linux-gnu/libz.so.1"}, {"libz.so.1", notOurs}},
        {"another module", kZip, {VELMORA_IMAGE_MODULE_FILE}, {VELMORA_IMAGE_MODULE_FILE, notOurs}},
        {"another version", WithVersion(kImage, kImageModuleVersion + 1), {VELMORA_IMAGE_MODULE_FILE},
         {"the image module " + std::string(VELMORA_IMAGE_MODULE_FILE), notOurs}},
        {"another layout", WithLayout(kZip, sizeof(CZipEntry) + 8), {VELMORA_ZIP_MODULE_FILE},
         {VELMORA_ZIP_MODULE_FILE, notOurs}},
        // A file in an earlier place wins even when it is no module: nothing later is tried behind it.
        {"an earlier file that is no module", kZip, {text, VELMORA_ZIP_MODULE_FILE}, {text, "cannot be loaded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CLoadedModule loaded = OpenModule(c.kind, c.places);
        EXPECT_EQ(loaded.table, nullptr);
        for (const std::string& part : c.said) EXPECT_TRUE(Contains(loaded.error, part)) << loaded.error;
    }
}

}  // namespace
