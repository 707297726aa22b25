#include "toolkit/widgets/moaccessibleenumvariant.h"

#include <new>

IEnumVARIANT *MoAccessibleEnumVariant::create(const MoVector<int> &ids, int cursor)
{
    return new (std::nothrow) MoAccessibleEnumVariant(ids, cursor);
}

MoAccessibleEnumVariant::MoAccessibleEnumVariant(const MoVector<int> &ids, int cursor)
    : m_cursor(cursor), m_ids(ids)
{
}

HRESULT STDMETHODCALLTYPE MoAccessibleEnumVariant::QueryInterface(REFIID riid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(riid, __uuidof(IUnknown)) && !IsEqualIID(riid, __uuidof(IEnumVARIANT)))
        return E_NOINTERFACE;
    *object = static_cast<IEnumVARIANT *>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE MoAccessibleEnumVariant::AddRef()
{
    return ++m_refCount;
}

ULONG STDMETHODCALLTYPE MoAccessibleEnumVariant::Release()
{
    const ULONG count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

HRESULT STDMETHODCALLTYPE MoAccessibleEnumVariant::Next(ULONG count, VARIANT *items, ULONG *fetched)
{
    if (fetched)
        *fetched = 0;
    if (count > 0 && !items)
        return E_INVALIDARG;
    for (ULONG i = 0; i < count; ++i) {
        VariantInit(&items[i]);
        if (m_cursor >= m_ids.size()) {
            if (fetched)
                *fetched = i;
            return S_FALSE;
        }
        V_VT(&items[i]) = VT_I4;
        V_I4(&items[i]) = m_ids.at(m_cursor++);
    }
    if (fetched)
        *fetched = count;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MoAccessibleEnumVariant::Skip(ULONG count)
{
    const ULONG left = static_cast<ULONG>(m_ids.size() - m_cursor);
    if (count > left) {
        m_cursor = m_ids.size();
        return S_FALSE;
    }
    m_cursor += static_cast<int>(count);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MoAccessibleEnumVariant::Reset()
{
    m_cursor = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MoAccessibleEnumVariant::Clone(IEnumVARIANT **copy)
{
    if (!copy)
        return E_POINTER;
    *copy = create(m_ids, m_cursor);
    return *copy ? S_OK : E_OUTOFMEMORY;
}
