#pragma once

// Windows-version flags, computed once and never changed afterwards.
// True on Windows 6.minor or any later version.
bool IsOsVersion6OrLater(unsigned minor);
// Windows 6.0: gates CancelSynchronousIo.
bool IsVistaOrLater();
// Windows 6.1.
bool IsWin7OrLater();
