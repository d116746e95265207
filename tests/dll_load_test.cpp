/*
** Loading and unloading a plug-in runs none of its code. Another library
** built with MinGW can bring libgcc_s_dw2-1.dll into the host's process, and
** a DLL linked with the C runtime's start-up files then registers its frame
** tables with that DLL at load and deregisters them at unload, tying its
** life to a stranger's. So a stand-in of that name, which counts those calls,
** is loaded first; a control DLL linked with the start-up files shows that
** the count sees them, and each plug-in must leave it unchanged. Each DLL
** must also really be gone after FreeLibrary, or its unload never ran.
**
** KEL_LOAD_TEST_FOLDER names another folder to take the plug-ins from (an
** older build, say); by default they are the ones beside this test.
*/
#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

typedef int(__cdecl *CountEntry)(void);

struct FrameCalls {
  int registered;
  int deregistered;
};

struct StandInLibgcc {
  HMODULE module;
  CountEntry registerCalls;
  CountEntry deregisterCalls;
};

std::string TestFolder() {
  char name[MAX_PATH + 1];
  DWORD length = GetModuleFileNameA(nullptr, name, MAX_PATH);
  std::string path(name, length);
  return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string PluginPath(const char *baseName) {
  const char *folder = getenv("KEL_LOAD_TEST_FOLDER");
  std::string prefix = folder != nullptr && *folder != '\0' ? std::string(folder) + "\\" : TestFolder();
  return prefix + baseName + ".dll";
}

/* Loaded once and kept for the whole run, as another library's libgcc DLL
** would stay. Its folder holds nothing else that could resolve to it. */
const StandInLibgcc &StandIn() {
  static const StandInLibgcc standIn = [] {
    HMODULE module = LoadLibraryA((TestFolder() + "load_test\\libgcc_s_dw2-1.dll").c_str());
    StandInLibgcc loaded = {module, nullptr, nullptr};
    if (module != nullptr) {
      loaded.registerCalls = reinterpret_cast<CountEntry>(GetProcAddress(module, "StandInRegisterCalls"));
      loaded.deregisterCalls = reinterpret_cast<CountEntry>(GetProcAddress(module, "StandInDeregisterCalls"));
    }
    return loaded;
  }();
  return standIn;
}

FrameCalls CountFrameCalls() {
  const StandInLibgcc &standIn = StandIn();
  return {standIn.registerCalls(), standIn.deregisterCalls()};
}

class LoadBesideLibgcc : public ::testing::Test {
 protected:
  void SetUp() override {
    const StandInLibgcc &standIn = StandIn();
    ASSERT_NE(standIn.module, nullptr) << "stand-in libgcc DLL not loaded, error " << GetLastError();
    ASSERT_NE(standIn.registerCalls, nullptr);
    ASSERT_NE(standIn.deregisterCalls, nullptr);
    /* Start-up code finds the libgcc DLL by this name; it must be ours. */
    ASSERT_EQ(GetModuleHandleA("libgcc_s_dw2-1.dll"), standIn.module);
  }
};

TEST_F(LoadBesideLibgcc, ADllWithStartupFilesRegistersItsFramesWithIt) {
  const std::string path = TestFolder() + "load_test\\startup_files_control.dll";
  const FrameCalls before = CountFrameCalls();
  HMODULE module = LoadLibraryA(path.c_str());
  ASSERT_NE(module, nullptr) << path << ": error " << GetLastError();
  const FrameCalls loaded = CountFrameCalls();
  EXPECT_GT(loaded.registered, before.registered);
  EXPECT_EQ(loaded.deregistered, before.deregistered);
  ASSERT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleA(path.c_str()), nullptr) << "still loaded";
  EXPECT_GT(CountFrameCalls().deregistered, loaded.deregistered);
}

TEST_F(LoadBesideLibgcc, PluginsCallNothingAtLoadOrUnload) {
  for (const char *baseName : {"KelInStr", "KelMid", "KelText"}) {
    SCOPED_TRACE(baseName);
    const std::string path = PluginPath(baseName);
    const FrameCalls before = CountFrameCalls();
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr) << path << ": error " << GetLastError();
    EXPECT_NE(GetProcAddress(module, "REALPluginMain"), nullptr);
    const FrameCalls loaded = CountFrameCalls();
    EXPECT_EQ(loaded.registered, before.registered) << "registered frames at load";
    EXPECT_EQ(loaded.deregistered, before.deregistered);
    ASSERT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleA(path.c_str()), nullptr) << "still loaded";
    const FrameCalls unloaded = CountFrameCalls();
    EXPECT_EQ(unloaded.registered, before.registered);
    EXPECT_EQ(unloaded.deregistered, before.deregistered) << "deregistered frames at unload";
  }
}

} /* namespace */
