#pragma once

#include <wincodec.h>

namespace wic {

// The process-wide imaging factory: created by start-up, released by
// shut-down, shared by every thread in between.
void CreateImagingFactory();
void ReleaseImagingFactory();
// The factory; throws IDS_WIC_FAILED_CREATE_IMAGING_FACTORY when start-up has
// not created it.
IWICImagingFactory* GetImagingFactory();

// Puts factory (which may be null) where the process's factory was and
// hands back the one it replaces, whose reference passes to the caller:
// tests and benches put a stand-in in front of the platform's, one that
// behaves as another platform documents it, and put the old one back. Only
// while no worker thread exists.
IWICImagingFactory* ExchangeImagingFactory(IWICImagingFactory* factory);

}  // namespace wic
