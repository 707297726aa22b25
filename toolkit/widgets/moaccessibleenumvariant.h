#pragma once

#include "base/movector.h"

#include <windows.h>
#include <oaidl.h>

// The child ids of a selection handed to an accessibility client: an IEnumVARIANT over a
// shared id list. Deletes itself when the last reference goes.
class MoAccessibleEnumVariant final : public IEnumVARIANT
{
public:
    // A new enumerator with one reference for the caller; null when it cannot be made.
    static IEnumVARIANT *create(const MoVector<int> &ids, int cursor = 0);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT *items, ULONG *fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT **copy) override;

private:
    MoAccessibleEnumVariant(const MoVector<int> &ids, int cursor);
    ~MoAccessibleEnumVariant() = default;

    ULONG m_refCount = 1;
    int m_cursor;
    MoVector<int> m_ids;
};
