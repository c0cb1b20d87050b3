#pragma once

#include <string>

namespace fvt_test {

// The Windows path of a file under tests/data, as Wine sees the source tree.
std::wstring DataPath(const std::wstring& relative);

}  // namespace fvt_test
