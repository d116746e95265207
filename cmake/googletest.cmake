# GoogleTest, set up once for every test folder: Debian's prebuilt library
# natively, its sources for the cross build (Debian ships no MinGW build).
#
# kel_test(NAME SOURCES...) adds a test program that runs as one CTest test,
# named win32.NAME or native.NAME, so each Win32 binary costs one Wine start.
if(WIN32)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(KEL_GTEST gtest gtest_main)
  set(KEL_TEST_PREFIX win32)
else()
  find_package(GTest REQUIRED)
  set(KEL_GTEST GTest::gtest GTest::gtest_main)
  set(KEL_TEST_PREFIX native)
endif()

function(kel_test name)
  add_executable(${name} ${ARGN})
  kel_strict(${name})
  target_link_libraries(${name} PRIVATE ${KEL_GTEST})
  add_test(NAME ${KEL_TEST_PREFIX}.${name} COMMAND ${name} --gtest_brief=1)
endfunction()
