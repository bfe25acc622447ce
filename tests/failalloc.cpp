// Linked in place of malloc, calloc, realloc and free for the program's own
// calls (ld --wrap): memory runs out as soon as a block would be larger than a window
// table of 261 handles, or once the allocations a test allows are spent.
#include "failalloc.h"

#include <malloc.h>
#include <stdint.h>

size_t cbAllocMax = 261 * sizeof(void *);
long cAllocBeforeFailure = -1;
bool fFailForGood = true;
long cAllocAsked;
size_t cbAllocOfSize;
long cAllocOfSizeBefore;

size_t cbLive, cbLivePeak;

extern "C" void *__real_malloc(size_t cb);
extern "C" void *__real_calloc(size_t c, size_t cb);
extern "C" void *__real_realloc(void *pv, size_t cb);
extern "C" void __real_free(void *pv);

static void *PvCounted(void *pv)
{
    cbLive += pv ? malloc_usable_size(pv) : 0;
    cbLivePeak = cbLive > cbLivePeak ? cbLive : cbLivePeak;
    return pv;
}

static bool FAllocationFails(size_t cb)
{
    cAllocAsked++;
    if (cAllocBeforeFailure == 0) {
        cAllocBeforeFailure = fFailForGood ? 0 : -1;
        return true;
    }
    if (cAllocBeforeFailure > 0)
        cAllocBeforeFailure--;
    if (cbAllocOfSize && cb == cbAllocOfSize && cAllocOfSizeBefore-- == 0) {
        cbAllocOfSize = 0;
        return true;
    }
    return cb > cbAllocMax;
}

extern "C" void *__wrap_malloc(size_t cb)
{
    return FAllocationFails(cb) ? nullptr : PvCounted(__real_malloc(cb));
}

extern "C" void *__wrap_calloc(size_t c, size_t cb)
{
    size_t cbAll = cb && c > SIZE_MAX / cb ? SIZE_MAX : c * cb;
    return FAllocationFails(cbAll) ? nullptr : PvCounted(__real_calloc(c, cb));
}

extern "C" void *__wrap_realloc(void *pv, size_t cb)
{
    if (FAllocationFails(cb))
        return nullptr;
    size_t cbOld = pv ? malloc_usable_size(pv) : 0;
    void *pvNew = __real_realloc(pv, cb);
    if (pvNew)
        cbLive -= cbOld;
    return PvCounted(pvNew);
}

// Linked only where the tests count what the program holds.
extern "C" void __wrap_free(void *pv)
{
    cbLive -= pv ? malloc_usable_size(pv) : 0;
    __real_free(pv);
}
