/*
** A stand-in for libgcc_s_dw2-1.dll, the DLL through which MinGW-built
** libraries in one process share the DWARF-2 unwinder. Start-up code that
** finds a DLL of that name loaded registers its module's frame tables with
** it at load and deregisters them at unload. This one only counts those
** calls and lets the load test read the counts.
**
** It is linked without start-up code itself, so loading it calls nothing,
** least of all its own entries.
*/
static int gRegisterCalls;
static int gDeregisterCalls;

extern "C" __declspec(dllexport) void __register_frame_info(const void *frames, void *object) {
  (void)frames;
  (void)object;
  ++gRegisterCalls;
}

/* The real one hands back the object given at registration; nothing reads
** it during an unload. */
extern "C" __declspec(dllexport) void *__deregister_frame_info(const void *frames) {
  (void)frames;
  ++gDeregisterCalls;
  return nullptr;
}

extern "C" __declspec(dllexport) int StandInRegisterCalls(void) { return gRegisterCalls; }

extern "C" __declspec(dllexport) int StandInDeregisterCalls(void) { return gDeregisterCalls; }
