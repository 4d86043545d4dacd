// Copying a captured picture into an iWork package: a picture without a file is no failure, one
// that is there but cannot be written into the package is.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Writers/IWork/PackagePictures.h"
#include "common/helpers_scratch.h"

namespace {

TEST(IWorkPackagePictures, OnlyAPictureThatCannotBeWrittenIsAFailedWrite)
{
    helpers_test::ScratchDir dir;
    std::filesystem::create_directories(dir.at("package"));
    std::ofstream(dir.at("crop.jpg"), std::ios::binary) << "\xFF\xD8\xFF picture";
    struct Case {
        const char* what;
        std::string source;
        std::string package;
        bool copied;
        bool writeFailed;
    } cases[] = {
        {"copied", dir.at("crop.jpg"), "package", true, false},
        {"no source path", "", "package", false, false},
        {"source file gone", dir.at("gone.jpg"), "package", false, false},
        {"package folder missing", dir.at("crop.jpg"), "absent", false, true},
        {"package path is a file", dir.at("crop.jpg"), "crop.jpg/inner", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool failed = false;
        EXPECT_EQ(nsIWork::CopyPictureIntoPackage(c.source, dir.wat(c.package), L"picture-0.jpeg", &failed), c.copied);
        EXPECT_EQ(failed, c.writeFailed);
    }
    std::ifstream copied(dir.at("package/picture-0.jpeg"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "\xFF\xD8\xFF picture");
}

}  // namespace
