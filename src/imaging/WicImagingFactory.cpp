/*
 * Keeps the one WIC factory in g_factory, which owns a single reference to it.
 * CreateImagingFactory must run first, on a thread where COM is initialised, and does nothing when
 * a factory is already there; GetImagingFactory then lends the pointer without AddRef, so a
 * borrower must not release it.
 */
#include "imaging/WicImagingFactory.h"

#include "foundation/Exception.h"
#include "resources/strings/imaging.h"

namespace wic {
namespace {

// {317D06E8-5F24-433D-BDF7-79CE68D8ABC2}
constexpr CLSID kClsidImagingFactory2 = {0x317d06e8, 0x5f24, 0x433d, {0xbd, 0xf7, 0x79, 0xce, 0x68, 0xd8, 0xab, 0xc2}};

// Written only by start-up and shut-down (and by a stand-in's exchange),
// while no worker thread exists.
IWICImagingFactory* g_factory = nullptr;

}  // namespace

void CreateImagingFactory()
{
    if (g_factory)
        return;
    const HRESULT hr = ::CoCreateInstance(kClsidImagingFactory2, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IWICImagingFactory, reinterpret_cast<void**>(&g_factory));
    if (FAILED(hr)) {
        g_factory = nullptr;
        throw my::CException(IDS_WIC_FAILED_CREATE_IMAGING_FACTORY, hr);
    }
}

void ReleaseImagingFactory()
{
    if (g_factory)
        g_factory->Release();
    // Nulling the pointer makes a second release do nothing and lets a later CreateImagingFactory
    // build a new one.
    g_factory = nullptr;
}

IWICImagingFactory* GetImagingFactory()
{
    if (!g_factory)
        throw my::CException(IDS_WIC_FAILED_CREATE_IMAGING_FACTORY, CO_E_NOTINITIALIZED);
    return g_factory;
}

IWICImagingFactory* ExchangeImagingFactory(IWICImagingFactory* factory)
{
    // The slot needs a reference of its own, because ReleaseImagingFactory will release it.
    if (factory)
        factory->AddRef();
    IWICImagingFactory* previous = g_factory;
    g_factory = factory;
    return previous;
}

}  // namespace wic
