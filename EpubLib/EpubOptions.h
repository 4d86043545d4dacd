#pragma once
// The EPUB writer's own options of a job.

#include <string>

namespace nsEPubWriter {

struct SEpubOptions {
    std::wstring title;       // the book title
    bool blankLines = false;  // a blank line between paragraphs
};

}  // namespace nsEPubWriter
