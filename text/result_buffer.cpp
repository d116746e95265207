/*
** The result buffer (result_buffer.h). On Win32 the process heap is
** there before any code of the plug-in runs and asks nothing of the C
** runtime, which the DLL links without its start-up code.
*/
#include "text/result_buffer.h"

#include "common/hooks.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <stdlib.h>
#endif

uint8_t *TakeResultBuffer(uint32_t byteCount) {
  if (RefusesResultBuffer(byteCount)) return nullptr;
#ifdef _WIN32
  return static_cast<uint8_t *>(HeapAlloc(GetProcessHeap(), 0, byteCount));
#else
  return static_cast<uint8_t *>(malloc(byteCount));
#endif
}

void ReleaseResultBuffer(uint8_t *buffer) {
  ReportResultBufferReleased();
#ifdef _WIN32
  HeapFree(GetProcessHeap(), 0, buffer);
#else
  free(buffer);
#endif
}
