// Linked in place of qsort for the program's own calls (ld --wrap): a sort
// that is as valid as any, but puts elements that compare equal in the
// reverse of their order, as the C library is free to. glibc's qsort keeps
// them in order, msvcrt's promises nothing, so only this shows, natively,
// an order that rests on a sort's stability.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

extern "C" void __wrap_qsort(void *pv, size_t c, size_t cb, int (*pfnCompare)(const void *, const void *))
{
    char *pb = (char *)pv;
    std::vector<size_t> rgi(c);
    for (size_t i = 0; i < c; i++)
        rgi[i] = c - 1 - i;
    std::stable_sort(rgi.begin(), rgi.end(),
                     [&](size_t i1, size_t i2) { return pfnCompare(pb + i1 * cb, pb + i2 * cb) < 0; });
    std::vector<char> rgb(pb, pb + c * cb);
    for (size_t i = 0; i < c; i++)
        memcpy(pb + i * cb, rgb.data() + rgi[i] * cb, cb);
}
