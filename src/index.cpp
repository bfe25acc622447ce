// Sorted keys of rows, looked up by halving.
#include "index.h"

#include <stdlib.h>

static int CompareKeys(const void *pv1, const void *pv2)
{
    const ROWKEY *pkey1 = (const ROWKEY *)pv1, *pkey2 = (const ROWKEY *)pv2;
    // Compared, not subtracted: the difference of two uintptr_t keys need not fit an int.
    if (pkey1->key != pkey2->key)
        return pkey1->key < pkey2->key ? -1 : 1;
    return pkey1->irow < pkey2->irow ? -1 : pkey1->irow > pkey2->irow;
}

void SortKeys(ROWKEY *rgkey, int ckey)
{
    qsort(rgkey, (size_t)ckey, sizeof *rgkey, CompareKeys);
}

const ROWKEY *PkeyFind(const ROWKEY *rgkey, int ckey, uintptr_t key, int *pckey)
{
    int iLow = 0, iHigh = ckey;
    // Keys before iLow are below key and those from iHigh on are not, so the two meet at the first
    // match: for 5 in 3, 5, 5, 9, at index 1.
    while (iLow < iHigh) {
        int iMid = iLow + (iHigh - iLow) / 2;
        if (rgkey[iMid].key < key)
            iLow = iMid + 1;
        else
            iHigh = iMid;
    }
    int iEnd = iLow;
    // The bound comes first: iLow is ckey when all keys are smaller.
    while (iEnd < ckey && rgkey[iEnd].key == key)
        iEnd++;
    *pckey = iEnd - iLow;
    return iEnd > iLow ? &rgkey[iLow] : NULL;
}
