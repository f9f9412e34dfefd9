# Language, warnings, sanitizers, the compiler cache and where things land.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Everything is position independent in the same way, so that all targets can share the precompiled headers.
set(CMAKE_CXX_COMPILE_OPTIONS_PIE "")
add_compile_options(-fPIC -fno-semantic-interposition -fstack-protector-strong)
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Werror)
# Tables name only the fields that differ from their defaults.
add_compile_options(-Wno-missing-field-initializers)
add_compile_definitions(_GLIBCXX_ASSERTIONS)
add_link_options(LINKER:--as-needed LINKER:-z,relro,-z,now)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports overlaps inside std::string's own operator+ that do not exist.
    add_compile_options(-Wno-restrict)
else()
    # Members that a lock guards, and functions that need one held, are checked against the locks actually taken.
    add_compile_options(-Wthread-safety -Werror=thread-safety)
endif()

if(GK_SANITIZE)
    add_compile_options(-fsanitize=${GK_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${GK_SANITIZE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # Instrumentation blinds this analysis; the optimised build keeps it.
        add_compile_options(-Wno-maybe-uninitialized)
    endif()
else()
    add_compile_definitions($<$<CONFIG:Release>:_FORTIFY_SOURCE=2>)
endif()

# Paths are hashed relative to the checkout, so that several checkouts share one cache. The other options keep
# ccache from reading the precompiled header and running the preprocessor for every file.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
# An installation keeps the suite's own libraries in a folder of their own and its data files under share/, where
# platform's DataFolder and LibraryFolder look for them; the programs in bin/ find the libraries through their RPATH.
set(GK_LIBRARY_FOLDER lib/gatehall)
set(GK_DATA_FOLDER share/gatehall)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../${GK_LIBRARY_FOLDER}")
