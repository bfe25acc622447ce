// Linked in place of realloc for the program's own calls (ld --wrap): notes
// the largest block the census asked for, which is its window table.
#include <stddef.h>

size_t cbTableLargest;

extern "C" void *__real_realloc(void *pv, size_t cb);

extern "C" void *__wrap_realloc(void *pv, size_t cb)
{
    if (cb > cbTableLargest)
        cbTableLargest = cb;
    return __real_realloc(pv, cb);
}
