/*
 * Wraps the caller's writer in the shared adapter; the writer must outlive it.
 */
#include "RtfLib/RtfJobWriter.h"

#include "RtfLib/RTFWriter.h"
#include "RtfLib/RtfJobWriterT.h"

std::unique_ptr<CJobWriter> MakeRtfJobWriter(CRTFWriter& writer) {
    return std::make_unique<CRtfJobWriterT<CRTFWriter>>(writer);
}
