/* A library that loads like a plug-in but lacks REALPluginMain: what a
** caller must turn away with a clear message rather than crash on. */
extern "C" int KelNotAPluginEntry(void) { return 0; }
