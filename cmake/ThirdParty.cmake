# The libraries scripts/setup cross-built into the cache, as imported targets.
# They are reached through a link in the build folder: the cache's name
# changes with its recipe, and a path the compiler cache takes relative to the
# clone keeps every entry hitting while the headers stay the same.
set(FOTIVA_DEPS_LINK ${CMAKE_BINARY_DIR}/deps)
file(CREATE_LINK ${FOTIVA_DEPS} ${FOTIVA_DEPS_LINK} SYMBOLIC)
set(FOTIVA_DEPS_LIB ${FOTIVA_DEPS_LINK}/lib)
set(FOTIVA_DEPS_INCLUDE ${FOTIVA_DEPS_LINK}/include)

function(fotiva_import name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION ${FOTIVA_DEPS_LIB}/${file}
    INTERFACE_INCLUDE_DIRECTORIES ${FOTIVA_DEPS_INCLUDE})
endfunction()

# Static zlib, or the program would need zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

fotiva_import(dep_png libpng16.a)
set_property(TARGET dep_png PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)

fotiva_import(dep_jpeg libjpeg.a)

fotiva_import(dep_zip libzip.a)
set_target_properties(dep_zip PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS ZIP_STATIC
  INTERFACE_LINK_LIBRARIES "ZLIB::ZLIB;bcrypt;advapi32")

fotiva_import(dep_gtest libgtest.a)
fotiva_import(dep_gmock libgmock.a)
set_property(TARGET dep_gmock PROPERTY INTERFACE_LINK_LIBRARIES dep_gtest)

# Boost is header-only here; its folder holds nothing but the boost symlink,
# so the host's glibc headers never shadow mingw's.
add_library(dep_boost INTERFACE IMPORTED GLOBAL)
set_target_properties(dep_boost PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${FOTIVA_DEPS_LINK}/boost-include
  INTERFACE_INCLUDE_DIRECTORIES ${FOTIVA_DEPS_LINK}/boost-include
  INTERFACE_COMPILE_DEFINITIONS "BOOST_ALL_NO_LIB")

set(FOTIVA_7Z_DLL ${FOTIVA_DEPS_LINK}/bin/7z.dll)
