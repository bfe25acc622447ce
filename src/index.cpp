// Rows found by a key: sorted keys, each with its row, looked up by halving.
// Keys that are equal keep the order of their rows, whatever the C
// library's sort does with them.
#include "index.h"

#include <stdlib.h>

static int CompareKeys(const void *pv1, const void *pv2)
{
    const ROWKEY *pkey1 = (const ROWKEY *)pv1, *pkey2 = (const ROWKEY *)pv2;
    if (pkey1->key != pkey2->key)
        return pkey1->key < pkey2->key ? -1 : 1;
    return pkey1->irow < pkey2->irow ? -1 : pkey1->irow > pkey2->irow;
}

ROWKEY *RgkeyForRows(const DESKTOPROWS *prows)
{
    return (ROWKEY *)malloc((size_t)(prows->crow ? prows->crow : 1) * sizeof(ROWKEY));
}

int CkeyFill(const DESKTOPROWS *prows, BOOL (*fKeyed)(const WINDOWROW *, uintptr_t *), ROWKEY *rgkey)
{
    int ckey = 0;
    uintptr_t key;
    for (int irow = 0; irow < prows->crow; irow++) {
        if (fKeyed(&prows->rgrow[irow], &key))
            rgkey[ckey++] = ROWKEY{key, irow};
    }
    qsort(rgkey, (size_t)ckey, sizeof *rgkey, CompareKeys);
    return ckey;
}

static BOOL FKeyedByHwnd(const WINDOWROW *prow, uintptr_t *pkey)
{
    *pkey = (uintptr_t)prow->hwnd;
    return TRUE;
}

static BOOL FKeyedByFamily(const WINDOWROW *prow, uintptr_t *pkey)
{
    *pkey = (uintptr_t)prow->verdict.hwndOwner;
    return FWalked(prow);
}

static BOOL FKeyedByOwner(const WINDOWROW *prow, uintptr_t *pkey)
{
    *pkey = (uintptr_t)prow->hwndOwnerAfter;
    return prow->fOwnerAfter && prow->hwndOwnerAfter;
}

BOOL FIndexRows(DESKTOPROWS *prows, BOOL fFamilies)
{
    if (!prows->rgkeyByHwnd && !(prows->rgkeyByHwnd = RgkeyForRows(prows)))
        return FALSE;
    CkeyFill(prows, FKeyedByHwnd, prows->rgkeyByHwnd);
    if (!fFamilies)
        return TRUE;
    prows->rgkeyByFamily = RgkeyForRows(prows);
    prows->rgkeyByOwner = RgkeyForRows(prows);
    if (!prows->rgkeyByFamily || !prows->rgkeyByOwner)
        return FALSE;
    prows->ckeyFamily = CkeyFill(prows, FKeyedByFamily, prows->rgkeyByFamily);
    prows->ckeyOwner = CkeyFill(prows, FKeyedByOwner, prows->rgkeyByOwner);
    return TRUE;
}

const ROWKEY *PkeyFind(const ROWKEY *rgkey, int ckey, HWND hwnd, int *pckey)
{
    uintptr_t key = (uintptr_t)hwnd;
    int iLow = 0, iHigh = ckey;
    while (iLow < iHigh) {
        int iMid = iLow + (iHigh - iLow) / 2;
        if (rgkey[iMid].key < key)
            iLow = iMid + 1;
        else
            iHigh = iMid;
    }
    int iEnd = iLow;
    while (iEnd < ckey && rgkey[iEnd].key == key)
        iEnd++;
    *pckey = iEnd - iLow;
    return iEnd > iLow ? &rgkey[iLow] : NULL;
}

int IrowOfHwnd(const DESKTOPROWS *prows, HWND hwnd)
{
    int ckey;
    const ROWKEY *pkey = PkeyFind(prows->rgkeyByHwnd, prows->crow, hwnd, &ckey);
    return pkey ? pkey->irow : -1;
}
