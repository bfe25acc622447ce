// UTF-16 lengths, surrogate pairs and ANSI forms, for both programs.
#include "utf16.h"

// Walks zero-terminated UTF-16 text unit by unit, joins or keeps together surrogate pairs, and
// converts text to the ANSI code page.
size_t CwchOf(const WCHAR *wz)
{
    size_t cwch = 0;
    while (wz[cwch])
        cwch++;
    return cwch;
}

BOOL FSameWide(const WCHAR *wz1, const WCHAR *wz2)
{
    while (*wz1 && *wz1 == *wz2)
        wz1++, wz2++;
    return *wz1 == *wz2;
}

BOOL FHighSurrogate(uint32_t ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

BOOL FLowSurrogate(uint32_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

uint32_t ChOfWide(const WCHAR **ppwch)
{
    const WCHAR *pwch = *ppwch;
    uint32_t ch = pwch[0];
    if (FHighSurrogate(ch) && FLowSurrogate(pwch[1])) {
        *ppwch = pwch + 2;
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is
        // 0x1F600.
        return 0x10000 + ((ch - 0xD800) << 10) + (uint32_t)(pwch[1] - 0xDC00);
    }
    *ppwch = pwch + 1;
    return ch;
}

size_t CwchWhole(const WCHAR *pwch, size_t cwch)
{
    // Looks at the unit just after the count when the last one is a high surrogate, so that unit
    // must be readable, if only as the terminating zero.
    return cwch > 0 && FHighSurrogate(pwch[cwch - 1]) && FLowSurrogate(pwch[cwch]) ? cwch - 1 : cwch;
}

int CchAnsiOfWide(const WCHAR *pwch, int cwch, char *sz, int cch)
{
    DWORD dwFlags = GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    return WideCharToMultiByte(CP_ACP, dwFlags, pwch, cwch, sz, cch, NULL, NULL);
}
