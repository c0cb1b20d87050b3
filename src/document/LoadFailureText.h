#pragma once

#include "foundation/Exception.h"

#include <string>

namespace fvt {

// What a failed load tells the user (IDS_FAILED_LOAD_IMAGE): a first line
// that names the file and says it could not be shown, a second that says
// why in plain words and what the user can do (the reason chosen by the
// kind of the cause: no decoder for the file, the file gone, not allowed,
// held by another program or unreadable, the picture too large or
// damaged), and last the cause's own text on one line, the details a
// fault report needs.
std::wstring LoadFailureText(const std::wstring& name, const CSimpleErr& cause);

// The text of a whole-file placeholder: a failure's text without its first
// line. The placeholder stands under the file's name tag, and leaving the
// name out lets files that fail alike share one drawn picture.
std::wstring LoadFailurePlaceholderText(const std::wstring& text);

}  // namespace fvt
