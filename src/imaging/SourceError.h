#pragma once

#include <windows.h>

#include <string>

// A bitmap source of ours can answer a failure with nothing but an HRESULT,
// whose text says little ("The image data is corrupted"). It also leaves its
// own reason in the thread's COM error information, which whoever throws the
// decode error then names.

// Leaves text as the thread's error information and answers hr.
HRESULT FailWithReason(HRESULT hr, const std::wstring& text);

// The reason a source left, or empty; clears it.
std::wstring TakeFailureReason();
