#pragma once

#include "foundation/StepTrace.h"

#include <string>
#include <vector>

// What a run's page shows, for naming the traced decodes.
struct CTracedPage
{
    // The shown targets' names by index.
    std::vector<std::wstring> names;
    // The visible cells' first and end index.
    int first = 0;
    int last = 0;
};

// Prints the steps of the start traced up to the page complete (seconds
// since the process began), each with its start, end and length, its thread
// and what it worked on; steps that repeat on the user-interface thread
// (draws, uploads) are summed between the other steps. Then the sums that
// tell where the time went: the Direct3D object, the listing, the visible
// decodes (alone and spread over the workers) and the look-ahead's decodes
// before the page was complete.
void PrintStartTrace(const std::vector<CTracedStepRecord>& records, double pageComplete, const CTracedPage& page);
