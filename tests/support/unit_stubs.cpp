/*
** The unit tests link the plug-ins' cores without either plug-in's start;
** the host boundary still names the registration routine.
*/
#include "common/host_boundary.h"

void PluginEntry(void) {}
