// Test executables that read pages install the composed page read before any test runs, as the
// driver and the tools do at start-up.
#include "Pipeline/PagePipeline.h"

namespace {

struct PipelineEnvironment {
    PipelineEnvironment() { nsPipeline::InstallPagePipeline(); }
};

const PipelineEnvironment g_pipelineEnvironment;

}  // namespace
