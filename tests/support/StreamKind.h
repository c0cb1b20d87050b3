#pragma once

#include <objidl.h>

namespace fvt_test {

// True when the stream holds its bytes in memory: a stream on a file names
// the file, one over memory does not.
bool IsMemoryStream(IStream* stream);

}  // namespace fvt_test
