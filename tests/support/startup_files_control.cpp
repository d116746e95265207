/*
** A DLL linked the usual MinGW way, with the C runtime's start-up files, as
** the plug-ins once were: the load test's proof that its stand-in libgcc
** DLL sees the frame registration that such start-up code makes.
*/
extern "C" __declspec(dllexport) int StartupControlLoaded(void) { return 1; }
