/*
** The stand-in host's native half: pages through mmap, plug-ins through
** dlopen. A path is bytes to Linux, taken as they are.
*/
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

#include "host/host_platform.h"
#include "host/stand_in_host.h"

const char kHostPluginSuffix[] = ".so";

/* ---- Pages --------------------------------------------------------------- */

size_t HostPageSize() {
  static size_t pageSize;
  if (pageSize == 0) pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return pageSize;
}

void *HostMapPages(size_t size) {
  void *block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) HostFatal("mmap failed");
  return block;
}

void HostProtectPages(void *address, size_t size, bool readable) {
  if (mprotect(address, size, readable ? PROT_READ : PROT_NONE) != 0) HostFatal("mprotect failed");
}

void HostUnmapPages(void *block, size_t size) { munmap(block, size); }

/* The kernel's own account of the mapping, read from /proc/self/maps. Slow,
** and only for tests that look at one page. */
HostPageAccess HostPageAccessAt(const void *address) {
  uintptr_t wanted = reinterpret_cast<uintptr_t>(address);
  FILE *maps = fopen("/proc/self/maps", "r");
  if (maps == nullptr) HostFatal("cannot read /proc/self/maps");
  HostPageAccess access = kHostPageNone;
  char line[4096];
  while (fgets(line, sizeof line, maps) != nullptr) {
    unsigned long start, end;
    char permissions[5];
    if (sscanf(line, "%lx-%lx %4s", &start, &end, permissions) != 3) continue;
    if (wanted < start || wanted >= end) continue;
    if (permissions[0] == 'r') access = permissions[1] == 'w' ? kHostPageWritable : kHostPageReadOnly;
    break;
  }
  fclose(maps);
  return access;
}

/* ---- Files ----------------------------------------------------------------- */

std::string HostExecutableFolder() {
  std::vector<char> name(4096);
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", name.data(), name.size());
    if (length < 0) HostFatal("cannot read /proc/self/exe");
    if (static_cast<size_t>(length) < name.size()) {
      std::string path(name.data(), static_cast<size_t>(length));
      return path.substr(0, path.find_last_of('/') + 1);
    }
    name.resize(name.size() * 2);
  }
}

bool HostFileExists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

bool HostCopyToFreshName(const std::string &path, std::string *copy, std::string *error) {
  int source = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) {
    *error = "cannot open " + path + ": " + strerror(errno);
    return false;
  }
  const char *folder = getenv("TMPDIR");
  std::string base = path.substr(path.find_last_of('/') + 1);
  base = base.substr(0, base.find('.'));
  std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/kelhost-" + base +
                        "-XXXXXX" + kHostPluginSuffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int target = mkstemps(name.data(), static_cast<int>(strlen(kHostPluginSuffix)));
  if (target < 0) {
    *error = "cannot make a temporary file " + pattern + ": " + strerror(errno);
    close(source);
    return false;
  }
  bool copied = true;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(source, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    ssize_t put = got > 0 ? write(target, buffer, static_cast<size_t>(got)) : -1;
    if (got < 0 || put != got) {
      *error = "cannot copy " + path + " to " + name.data() + ": " + strerror(errno);
      copied = false;
      break;
    }
  }
  close(source);
  if (close(target) != 0 && copied) {
    *error = "cannot write " + std::string(name.data()) + ": " + strerror(errno);
    copied = false;
  }
  if (!copied) {
    unlink(name.data());
    return false;
  }
  *copy = name.data();
  return true;
}

/* The mapping outlives the name, so the library stays loaded. */
void HostRemoveCopy(const std::string &path, void *) { unlink(path.c_str()); }

/* ---- Libraries ------------------------------------------------------------- */

void *HostOpenLibrary(const std::string &path, std::string *error) {
  void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char *reason = dlerror();
    *error = "cannot load " + path + ": " + (reason != nullptr ? reason : "unknown reason");
  }
  return library;
}

void *HostFindExport(void *library, const char *name) { return dlsym(library, name); }
