#pragma once

#include "UserSession.h"

namespace e2e {

// The viewer started on a file that is not in its folder tells so in an
// error dialog whose text (the path named in it) shows whole, clear of the
// dialog's right edge; once answered, the folder's photos show. Failures
// are the test's.
void CheckMissingFileMessage(CUserSession& session);

}  // namespace e2e
