// Linked in place of realloc for the program's own calls (ld --wrap): memory
// runs out as soon as the window table would grow past its first 261 handles.
#include <stddef.h>

extern "C" void *__real_realloc(void *pv, size_t cb);

extern "C" void *__wrap_realloc(void *pv, size_t cb)
{
    return cb > 261 * sizeof(void *) ? nullptr : __real_realloc(pv, cb);
}
