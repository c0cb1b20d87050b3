/*
 * Names its dialog by IDD_FIXTURE but its text by bare 101.
 */
#pragma once

#include "resources/Fixture.h"

class CFixtureDlg
{
public:
    static constexpr WORD IDD = IDD_FIXTURE;
    static constexpr int kTextId = 101;
    static constexpr DWORD kIdleMs = 100;
};
