#include "support/DataPath.h"

#include <algorithm>

namespace fvt_test {

std::wstring DataPath(const std::wstring& relative)
{
    // Wine shows the Linux root as drive Z:.
    std::wstring path = L"Z:" FOTIVA_TEST_DATA L"/" + relative;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

}  // namespace fvt_test
