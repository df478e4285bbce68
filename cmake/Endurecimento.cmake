# Release builds (Release, RelWithDebInfo, MinSizeRel) carry Debian's
# hardening, for programs that read untrusted workbooks: fortified C library
# calls, the stack protector, relocations read-only and bound at start, PIE.
# The flags come from dpkg-buildflags where it exists, so they follow the
# distribution; the same list stands below for systems without it. The build
# type keeps its own -O and -g.
#
# Sanitizer and fuzzer builds go without: AddressSanitizer checks every
# access itself, more closely, and fortify's checked variants of the memory
# and string functions would take calls away from its interceptors. Debug
# builds too: fortify needs the optimiser.
#
# Release builds are also reproducible: the source and build folders get
# fixed names in the debug information and __FILE__, and SOURCE_DATE_EPOCH
# dates the man pages and the package.

set(arvent_release "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")

if(NOT ARVENT_SANITIZE AND NOT ARVENT_FUZZ)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    foreach(variavel CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${variavel}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE bandeiras OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE codigo)
      if(NOT codigo EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${variavel} failed")
      endif()
      separate_arguments(bandeiras UNIX_COMMAND "${bandeiras}")
      # Optimisation and debug information are the build type's; the
      # prefix maps are set below for the build folder as well.
      list(FILTER bandeiras EXCLUDE REGEX "^-O|^-g|prefix-map=")
      set(arvent_${variavel} ${bandeiras})
    endforeach()
  else()
    set(arvent_CPPFLAGS -Wdate-time -D_FORTIFY_SOURCE=2)
    set(arvent_CXXFLAGS -fPIE -fstack-protector-strong -Wformat -Werror=format-security)
    set(arvent_LDFLAGS -Wl,-z,relro -Wl,-z,now)
    # Debian's compilers make PIE unasked, hence nothing for it above; here
    # it is asked for. Shared objects are never linked with -pie; Qt's own
    # -fPIC, which its targets add after these, wins over -fPIE where Qt
    # needs it. CMAKE_POSITION_INDEPENDENT_CODE is left alone: it would build
    # the static libraries -fPIC, whose interposable calls a program has no
    # use for.
    add_link_options("$<${arvent_release}:$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>>")
  endif()
  string(JOIN " " texto ${arvent_CPPFLAGS} ${arvent_CXXFLAGS} ${arvent_LDFLAGS})
  message(STATUS "Hardening of release builds: ${texto}")
  add_compile_options("$<${arvent_release}:${arvent_CPPFLAGS};${arvent_CXXFLAGS}>")
  add_link_options("$<${arvent_release}:${arvent_LDFLAGS}>")

  # The build folder after the source folder: the last map that matches
  # wins, and the build folder is usually inside the source.
  add_compile_options("$<${arvent_release}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.;-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
endif()

# SOURCE_DATE_EPOCH as given, else the last commit's date: two builds of one
# commit date their man pages and package alike.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ARVENT_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE ARVENT_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE codigo ERROR_QUIET)
    if(NOT codigo EQUAL 0)
      set(ARVENT_SOURCE_DATE_EPOCH "")
    endif()
  endif()
endif()
# What runs a build tool with that date (nothing when there is none: the
# tools then use the current time).
set(ARVENT_COM_DATA)
if(ARVENT_SOURCE_DATE_EPOCH)
  set(ARVENT_COM_DATA ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ARVENT_SOURCE_DATE_EPOCH})
  # cpack dates every file of the package with it.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CPackData.cmake CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @ARVENT_SOURCE_DATE_EPOCH@)
endif()
]] @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackData.cmake)
endif()
