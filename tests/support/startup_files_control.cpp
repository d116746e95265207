/*
** A DLL linked the usual MinGW way, with the C runtime's start-up files, as
** the plug-ins once were: the load test's proof that its stand-in libgcc
** DLL sees the frame registration that such start-up code makes, and the
** DLL check's proof that it refuses such a DLL. Its one export is named as
** a plug-in's, so that the start-up code is all the check can hold against
** it.
*/
extern "C" __declspec(dllexport) void REALPluginMain(void *resolver) { (void)resolver; }
