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

}  // namespace wic
