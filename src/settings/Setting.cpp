/*
 * Copies a settings root member by member and clamps its sections. Sections are copied by their
 * own assignment, the two lists by Assign; InitialPath, MainFrame, Load, Search and the lists take
 * no part in the clamping here.
 */
#include "settings/Setting.h"

void CSetting::Assign(const CSetting& other)
{
    InitialPath = other.InitialPath;
    MainFrame = other.MainFrame;
    System = other.System;
    Load = other.Load;
    Search = other.Search;
    Play = other.Play;
    UI = other.UI;
    Loupe = other.Loupe;
    Design = other.Design;
    Layout = other.Layout;
    Motion = other.Motion;
    Filter = other.Filter;
    OpenPathes.Assign(other.OpenPathes);
    SearchTexts.Assign(other.SearchTexts);
}

void CSetting::ClampToRanges()
{
    System.ClampToRanges();
    Play.ClampToRanges();
    UI.ClampToRanges();
    Loupe.ClampToRanges();
    Design.ClampToRanges();
    Layout.ClampToRanges();
    Motion.ClampToRanges();
    Filter.ClampToRanges();
}
