#pragma once
// Reading the presentation writer's markup fragments back in tests.

#include <gtest/gtest.h>

#include <string>

#include "writers/mini_xml.h"
#include "writers/package_kit.h"

namespace pptx_test {

inline std::string U8(const std::wstring& w) { return package_kit::Utf8(w); }

// The fragment's elements under a root "frag"; a fragment that is not well-formed fails the test.
inline mini_xml::Node Frag(const std::wstring& w)
{
    auto n = mini_xml::ParseFragment(U8(w));
    EXPECT_TRUE(n.has_value()) << U8(w);
    return n.value_or(mini_xml::Node{});
}

}  // namespace pptx_test
