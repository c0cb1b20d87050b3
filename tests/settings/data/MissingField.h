#pragma once

// A record whose last member was added but left out of its declaration.
struct CMissingField
{
    static constexpr CSettingRange<int> kRows{1, 1000};

    int Rows = 4;
    bool Shown = false;
    DWORD Added = 0;

    static constexpr auto Fields()
    {
        return std::tuple{Field(L"Rows", &CMissingField::Rows, kRows), Field(L"Shown", &CMissingField::Shown)};
    }
};
