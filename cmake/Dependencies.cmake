# Everything comes from the packages of scripts/packages.txt.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(tomlplusplus REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ODBC REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(JPEG REQUIRED)
pkg_check_modules(fprint REQUIRED IMPORTED_TARGET libfprint-2 gio-2.0)
# GLib asks for -pthread, which this C library does not need and which would rule out the precompiled header.
set_property(TARGET PkgConfig::fprint PROPERTY INTERFACE_COMPILE_OPTIONS "")

if(GK_WINDOWS)
    find_package(Qt6 REQUIRED COMPONENTS Widgets Svg Multimedia Test)
    pkg_check_modules(x11 REQUIRED IMPORTED_TARGET x11)
    # Qt Test defines each target's folders as macros, which would rule out the precompiled header and the shared cache.
    set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
endif()
if(BUILD_TESTING)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
if(GK_BENCHMARKS)
    find_package(benchmark REQUIRED)
    find_package(PNG REQUIRED)
endif()
