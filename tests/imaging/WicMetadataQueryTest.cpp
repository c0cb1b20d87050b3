/*
 * Runs the metadata query helpers against a reader whose answers come from a map, so the test
 * decides the type, range and absence of a value. Each test fills the map first and then queries
 * by name; a name that is not in the map gives WIC's property-not-found error. The typed queries
 * report failure by returning false, while the plain query throws an exception that carries a
 * message id, the HRESULT and the name.
 */
#include "imaging/WicMetadataQuery.h"
#include "resources/strings/imaging.h"

#include "ImagingTestUtil.h"
#include "atl/AtlCom.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A query reader that answers from a table; WIC's decoders cannot be made to
// carry arbitrary values here.
class CTableReaderBase : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IWICMetadataQueryReader
{
public:
    BEGIN_COM_MAP(CTableReaderBase)
    COM_INTERFACE_ENTRY(IWICMetadataQueryReader)
    END_COM_MAP()

    STDMETHOD(GetContainerFormat)(GUID*) override { return E_NOTIMPL; }
    STDMETHOD(GetLocation)(UINT, WCHAR*, UINT*) override { return E_NOTIMPL; }
    STDMETHOD(GetEnumerator)(IEnumString**) override { return E_NOTIMPL; }
    STDMETHOD(GetMetadataByName)(LPCWSTR name, PROPVARIANT* value) override
    {
        const auto found = m_values.find(name);
        if (found == m_values.end())
            return WINCODEC_ERR_PROPERTYNOTFOUND;
        *value = found->second;
        return S_OK;
    }

    // GetMetadataByName hands these out by plain assignment. That suits the scalars stored here,
    // which own no memory; a string value would need PropVariantCopy, or two owners would free it.
    std::map<std::wstring, PROPVARIANT> m_values;
};

using CTableReader = ATL::CComObjectOnlyInterface<CTableReaderBase>;

PROPVARIANT UShortValue(USHORT value)
{
    PROPVARIANT v = {};
    v.vt = VT_UI2;
    v.uiVal = value;
    return v;
}

PROPVARIANT ByteValue(BYTE value)
{
    PROPVARIANT v = {};
    v.vt = VT_UI1;
    v.bVal = value;
    return v;
}

TEST(WicMetadataQuery, TypedQueriesAreSilentAndRangeChecked)
{
    CTableReader reader;
    reader.m_values[L"/orientation6"] = UShortValue(6);
    reader.m_values[L"/orientation9"] = UShortValue(9);
    reader.m_values[L"/byte"] = ByteValue(4);
    PROPVARIANT value;
    ::PropVariantInit(&value);

    USHORT orientation = 1;
    EXPECT_TRUE(wic::QueryUShort(&reader, value, L"/orientation6", orientation, 1, 8));
    EXPECT_EQ(orientation, 6);
    orientation = 1;
    EXPECT_FALSE(wic::QueryUShort(&reader, value, L"/orientation9", orientation, 1, 8));
    EXPECT_FALSE(wic::QueryUShort(&reader, value, L"/missing", orientation, 1, 8));
    // The range admits the stored 4, so only the type can cause the refusal: VT_UI1 is not widened
    // to VT_UI2.
    EXPECT_FALSE(wic::QueryUShort(&reader, value, L"/byte", orientation, 0, 65535));
    // Still the 1 set before the three refused queries: a failure leaves the caller's default
    // alone.
    EXPECT_EQ(orientation, 1);

    BYTE disposal = 0;
    EXPECT_TRUE(wic::QueryByte(&reader, value, L"/byte", disposal, 0, 4));
    EXPECT_EQ(disposal, 4);
    // The same 4 that passed with the upper bound 4, which is therefore inclusive, fails with 3.
    EXPECT_FALSE(wic::QueryByte(&reader, value, L"/byte", disposal, 0, 3));
    EXPECT_FALSE(wic::QueryByte(nullptr, value, L"/byte", disposal, 0, 4));
}

TEST(WicMetadataQuery, PlainQueryThrowsWithTheName)
{
    CTableReader reader;
    reader.m_values[L"/byte"] = ByteValue(4);
    PROPVARIANT value;
    ::PropVariantInit(&value);
    HRESULT hr = S_OK;
    EXPECT_EQ(fvt_test::ThrownId([&] { wic::QueryMetadata(&reader, value, L"/missing", VT_UI2); }, &hr),
              IDS_WIC_FAILED_GET_METADATA_BY_NAME);
    EXPECT_EQ(hr, WINCODEC_ERR_PROPERTYNOTFOUND);
    try {
        wic::QueryMetadata(&reader, value, L"/byte", VT_UI2);
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_WIC_IMAGE_METADATA_INVALID_TYPE);
        // 17 is VT_UI1, the type that was found, not the VT_UI2 that was asked for.
        EXPECT_NE(e.m_text.find(L"name: /byte\ntype: 17"), std::wstring::npos);
    }
}

}  // namespace
