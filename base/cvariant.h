#pragma once

#include <windows.h>

#include <oleauto.h>

// Sole owner of what one VARIANT holds (a string, an interface, an array): empty from the
// start, cleared with it. Not copyable.
class CVariant
{
public:
    CVariant() noexcept { ::VariantInit(&m_value); }
    ~CVariant() { ::VariantClear(&m_value); }
    CVariant(const CVariant &) = delete;
    CVariant &operator=(const CVariant &) = delete;

    VARIANT *get() noexcept { return &m_value; }
    const VARIANT *get() const noexcept { return &m_value; }

private:
    VARIANT m_value;
};
