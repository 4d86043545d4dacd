/*
 * Wraps this namespace's own CPagesWriter in the shared adapter, which keeps a reference, so the
 * writer must outlive the result.
 */
#include "PagesLib/PagesJobWriterOld.h"

#include "PagesLib/PagesJobWriterT.h"
#include "PagesLib/PagesWriterOld.h"

namespace nsPagesWriterOld {

std::unique_ptr<CJobWriter> MakePagesJobWriterOld(CPagesWriter& writer, const nsPagesWriter::SPagesOptions& options) {
    return std::make_unique<CPagesJobWriterT<CPagesWriter>>(writer, options);
}

}  // namespace nsPagesWriterOld
