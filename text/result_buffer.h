/*
** The one buffer a method fills before the host copies it into a new
** string: taken from the process heap on Win32 (KERNEL32's GetProcessHeap,
** HeapAlloc and HeapFree, so that the DLL imports from no other DLL) and
** from malloc natively, and released before the method returns. The test
** build counts every request and can refuse them (common/hooks.h).
*/
#ifndef KEL_TEXT_RESULT_BUFFER_H
#define KEL_TEXT_RESULT_BUFFER_H

#include <stdint.h>

/* byteCount bytes (at least one), or null when the heap refuses them. */
uint8_t *TakeResultBuffer(uint32_t byteCount);

/* Gives back a buffer that TakeResultBuffer made. */
void ReleaseResultBuffer(uint8_t *buffer);

#endif
