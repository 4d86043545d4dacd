/*
 * Wraps the writer in the shared adapter, which keeps a reference to it, so the writer must
 * outlive the result.
 */
#include "PagesLib/PagesJobWriter.h"

#include "PagesLib/PagesJobWriterT.h"
#include "PagesLib/PagesWriter.h"

namespace nsPagesWriter {

std::unique_ptr<CJobWriter> MakePagesJobWriter(CPagesWriter& writer, const SPagesOptions& options) {
    return std::make_unique<CPagesJobWriterT<CPagesWriter>>(writer, options);
}

}  // namespace nsPagesWriter
