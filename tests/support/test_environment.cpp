// Every test executable runs with the same fixed fonts and the source tree's resource folder, however
// it is started (ctest, by hand, under a debugger), unless the caller chose others.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        // A test that starts this executable again with a changed environment means that change:
        // the marker it inherits keeps the defaults from being put back.
        if (getenv("VELMORA_TEST_ENVIRONMENT") != nullptr) {
            return;
        }
        setenv("VELMORA_TEST_ENVIRONMENT", "1", 1);
        setenv("FONTCONFIG_FILE", VELMORA_SOURCE_DIR "/tests/fonts/fonts.conf", 0);
        setenv("VELMORA_RESOURCE_DIR", VELMORA_SOURCE_DIR "/Resource/", 0);
    }
};

const TestEnvironment g_testEnvironment;

}  // namespace
