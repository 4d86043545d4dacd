#pragma once
// The folder of the running program, the root from which its installed files and modules are found.

#include <string>

// The folder holding the running executable, without a trailing "/"; empty when it cannot be read.
// It holds no "." or ".." components.
std::string ExecutableFolder();
