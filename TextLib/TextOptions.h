#pragma once
// The plain-text writer's own options of a job.

namespace nsTxtWriter {

struct STextOptions {
    bool pageBanners = false;  // a banner line before each page's text
};

}  // namespace nsTxtWriter
