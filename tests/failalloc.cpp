// Linked in place of malloc and realloc for the program's own calls (ld
// --wrap): memory runs out as soon as a block would be larger than a window
// table of 261 handles, or once the allocations a test allows are spent.
#include "failalloc.h"

size_t cbAllocMax = 261 * sizeof(void *);
long cAllocBeforeFailure = -1;
bool fFailForGood = true;

extern "C" void *__real_malloc(size_t cb);
extern "C" void *__real_realloc(void *pv, size_t cb);

static bool FAllocationFails(size_t cb)
{
    if (cAllocBeforeFailure == 0) {
        cAllocBeforeFailure = fFailForGood ? 0 : -1;
        return true;
    }
    if (cAllocBeforeFailure > 0)
        cAllocBeforeFailure--;
    return cb > cbAllocMax;
}

extern "C" void *__wrap_malloc(size_t cb)
{
    return FAllocationFails(cb) ? nullptr : __real_malloc(cb);
}

extern "C" void *__wrap_realloc(void *pv, size_t cb)
{
    return FAllocationFails(cb) ? nullptr : __real_realloc(pv, cb);
}
