#pragma once
// Where the pictures cut from a document's pages go, and what the cuts left behind: the EPUB book's
// images folder and its running picture number, the iWork crops in the temporary folder until the
// next page's division or the document's end, and whether a picture of the current page was lost.
// The open document owns one; the page read fills in the folders of its settings before each page.

#include <list>
#include <string>

namespace nsCapture {

struct SPictureFiles {
    bool book = false;              // EPUB naming: "<n>.jpg" in the images folder
    std::string epubFolder;         // UTF-8 images folder of the EPUB writer, or empty
    std::string tempFolder;         // UTF-8 temporary folder, or empty for the private one
    int nextEPubImageNum = 1;       // numbers the EPUB image files of the document
    int cropsOfPage = 0;            // image regions cut from the current page
    // A picture of the current page was cut but its file could not be written (a full disk): the
    // page would go out without it, so the job fails.
    bool pictureLost = false;
    std::list<std::string> cropFiles;  // UTF-8 paths of the temporary crops

    // Creates a new, empty file inside the temporary folder (the private folder when none was set),
    // named uniquely with the given suffix (such as ".jpg"), and gives its UTF-8 path. The file is
    // created exclusively, so no planted name is ever followed. False when none can be made.
    bool CreateTempFile(const std::string& suffix, std::string& path) const;
    // Deletes the crop files and restarts the page's count.
    void RemoveCrops();
};

}  // namespace nsCapture
