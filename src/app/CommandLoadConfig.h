#pragma once

#include "uikit/menus/Command.h"

#include <string>

class CSerializerBase;

// Loads one data file at start-up. A missing file is no error (the
// defaults stay); a damaged one asks the user whether to go on.
class CCommandLoadConfig : public CCommand
{
public:
    CCommandLoadConfig(CMsg* msg, CSerializerBase& loader, std::wstring path)
        : CCommand(msg), m_loader(loader), m_path(std::move(path))
    {
    }

    // False when the user chose to stop after a load error. Only
    // my::CException leads to the question; anything else passes through.
    bool Load();

private:
    CSerializerBase& m_loader;
    std::wstring m_path;
};
