# The kinds of target. A folder is a target: unless SOURCES names the files, it is made of the sources in the current
# folder and in the subfolders that have no CMakeLists.txt of their own. main.cpp belongs to the folder's program.
#
# Every function takes:  [SOURCES file...]  [PUBLIC library...]  [PRIVATE library...]  [QT]
# A target marked QT gets Qt Widgets, moc and rcc, and is left out when GK_WINDOWS is off. What is installed also takes
# [PACKAGE name], the component of packaging/ that carries it.

add_custom_target(threaded_tests)
add_custom_target(fuzzers)
# Every library, so that the clang build compiles, and so checks the locks of, code that no fuzzer reaches.
add_custom_target(libraries)

# Optimising the tests themselves would take far longer than it saves when they run.
set(GK_TEST_OPTIONS -O0 -U_FORTIFY_SOURCE)

function(gk_add_subdirectories parent)
    file(GLOB lists CONFIGURE_DEPENDS ${parent}/*/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# A static library.
function(gk_add_library name)
    _gk_parse_arguments()
    add_library(${name} STATIC)
    _gk_configure(${name} core)
    add_dependencies(libraries ${name})
endfunction()

# The shared library lib<OUTPUT>.so, which exports only what is marked GK_EXPORT. <name>_objects is the same code for
# the tests and fuzzers that reach inside. The static libraries that EXPORTING names are built in whole, so that the
# library exports what they mark too; every other static library stays hidden inside.
# A library for other programs takes [SOVERSION major]: it is installed in lib/ as lib<OUTPUT>.so.<major>, the link
# lib<OUTPUT>.so going to the <PACKAGE>_dev component. Every other one is the suite's own and lies in its folder.
function(gk_add_shared_library name)
    _gk_parse_arguments()
    add_library(${name}_objects OBJECT)
    _gk_configure(${name}_objects core)

    set(objects $<TARGET_OBJECTS:${name}_objects>)
    foreach(library IN LISTS arg_EXPORTING)
        list(APPEND objects $<TARGET_OBJECTS:${library}>)
    endforeach()
    add_library(${name} SHARED ${objects})
    add_dependencies(libraries ${name})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${arg_OUTPUT})
    target_link_options(${name} PRIVATE LINKER:--exclude-libs,ALL
                        LINKER:--version-script,${PROJECT_SOURCE_DIR}/cmake/exports.map)
    if(NOT GK_SANITIZE)
        target_link_options(${name} PRIVATE LINKER:--no-undefined)
    endif()
    if(NOT arg_PACKAGE)
        set(arg_PACKAGE common)
    endif()
    if(arg_SOVERSION)
        set_target_properties(${name} PROPERTIES VERSION ${GK_VERSION} SOVERSION ${arg_SOVERSION}
                              INSTALL_RPATH "$ORIGIN/../${GK_LIBRARY_FOLDER}")
        install(TARGETS ${name} LIBRARY DESTINATION lib COMPONENT ${arg_PACKAGE} NAMELINK_COMPONENT ${arg_PACKAGE}_dev)
    else()
        set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
        install(TARGETS ${name} LIBRARY DESTINATION ${GK_LIBRARY_FOLDER} COMPONENT ${arg_PACKAGE})
    endif()
endfunction()

# A program, from main.cpp. Those under src/ are installed.
function(gk_add_program name)
    _gk_parse_arguments()
    if(NOT arg_SOURCES)
        set(arg_SOURCES main.cpp)
    endif()
    add_executable(${name})
    _gk_configure(${name} core)
    if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/src/")
        install(TARGETS ${name} RUNTIME DESTINATION bin COMPONENT ${arg_PACKAGE})
    endif()
endfunction()

# Gives a program that can also be built without Qt the library of its windows, and tells its main.cpp so.
function(gk_use_windows program library)
    target_link_libraries(${program} PRIVATE ${library})
    target_compile_definitions(${program} PRIVATE GK_WINDOWS)
    set_target_properties(${program} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
endfunction()

# The test program <name>_tests. Also takes:
#   THREADED            the tests run under the thread sanitizer too
#   PROGRAMS target...  programs that the tests start
#   FIXTURES name...    ctest fixtures that the tests need
function(gk_add_tests name)
    _gk_parse_arguments()
    set(target ${name}_tests)
    add_executable(${target})
    _gk_configure(${target} test)
    target_compile_options(${target} PRIVATE ${GK_TEST_OPTIONS})
    target_link_libraries(${target} PRIVATE testkit_base GTest::gmock GTest::gtest)
    if(arg_QT)
        target_link_libraries(${target} PRIVATE Qt6::Test)
    else()
        target_link_libraries(${target} PRIVATE GTest::gtest_main)
    endif()
    if(arg_PROGRAMS)
        add_dependencies(${target} ${arg_PROGRAMS})
    endif()

    if(arg_THREADED)
        add_dependencies(threaded_tests ${target})
        list(APPEND properties LABELS threaded)
    endif()
    if(arg_FIXTURES)
        list(APPEND properties FIXTURES_REQUIRED ${arg_FIXTURES})
    endif()
    gtest_discover_tests(${target} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         NO_PRETTY_VALUES PROPERTIES ${properties})
endfunction()

# g++ builds what is shipped, and some faults are its own. The address-sanitizer build therefore builds the fuzzers
# marked ALSO_UNDER_GCC too, with the libFuzzer runtime of clang's package; g++ traces only comparisons, so there
# libFuzzer is guided by their values.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND GK_SANITIZE MATCHES "address" AND BUILD_TESTING)
    file(GLOB GK_GCC_FUZZER_RUNTIME /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a)
    list(SORT GK_GCC_FUZZER_RUNTIME ORDER DESCENDING)
    list(SUBLIST GK_GCC_FUZZER_RUNTIME 0 1 GK_GCC_FUZZER_RUNTIME)
    if(GK_GCC_FUZZER_RUNTIME)
        cmake_path(GET GK_GCC_FUZZER_RUNTIME PARENT_PATH runtime_folder)
        set(GK_GCC_FUZZER_HEADERS "${runtime_folder}/../../include")
        cmake_path(NORMAL_PATH GK_GCC_FUZZER_HEADERS)
    endif()
endif()

# The libFuzzer program fuzz_<name>, from <name>.cpp. ctest runs it briefly, from the seeds in corpus/<name> if any.
# Also takes:
#   ALSO_UNDER_GCC      it is built under g++ as well, as told above
function(gk_add_fuzzer name)
    _gk_parse_arguments()
    if(NOT GK_FUZZERS AND NOT (arg_ALSO_UNDER_GCC AND GK_GCC_FUZZER_RUNTIME))
        return()
    endif()
    list(APPEND arg_SOURCES ${name}.cpp)
    add_executable(fuzz_${name})
    _gk_configure(fuzz_${name} core)
    add_dependencies(fuzzers fuzz_${name})
    if(GK_FUZZERS)
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    else()
        target_compile_options(fuzz_${name} PRIVATE -fsanitize-coverage=trace-cmp)
        set_target_properties(fuzz_${name} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
        target_link_libraries(fuzz_${name} PRIVATE ${GK_GCC_FUZZER_RUNTIME})
        # The leak checker of g++'s runtime takes objects that only another thread's stack holds for leaks there. The
        # clang build checks for leaks.
        set(guidance -use_value_profile=1 -detect_leaks=0)
    endif()

    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
    file(MAKE_DIRECTORY ${corpus})
    file(GLOB seeds LIST_DIRECTORIES true corpus/${name})
    add_test(NAME fuzz.${name} COMMAND fuzz_${name} -seed=1 -max_total_time=10 ${guidance} ${corpus} ${seeds})
endfunction()

macro(_gk_parse_arguments)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT;THREADED;ALSO_UNDER_GCC" "OUTPUT;FIXTURES;PACKAGE;SOVERSION"
                          "SOURCES;PUBLIC;PRIVATE;PROGRAMS;EXPORTING")
    if(arg_QT AND NOT GK_WINDOWS)
        return()
    endif()
endmacro()

function(_gk_folder_sources result)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp *.h *.qrc)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt)
    list(REMOVE_ITEM lists CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        list(FILTER sources EXCLUDE REGEX "^${folder}/")
    endforeach()
    list(REMOVE_ITEM sources main.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(_gk_configure target headers)
    if(NOT arg_SOURCES)
        _gk_folder_sources(arg_SOURCES)
    endif()
    target_sources(${target} PRIVATE ${arg_SOURCES})
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE} fmt::fmt)
    if(arg_QT)
        target_link_libraries(${target} PUBLIC Qt6::Widgets)
        set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
        string(REPLACE qt_core qt headers qt_${headers})
    endif()
    if(TARGET precompiled_${headers})
        target_precompile_headers(${target} REUSE_FROM precompiled_${headers})
    endif()
endfunction()

# Four precompiled headers serve the whole tree. The clang build goes without, and so finds a missing #include.
function(_gk_precompile name library)
    file(CONFIGURE OUTPUT precompiled.cpp CONTENT "")
    add_library(precompiled_${name} OBJECT ${PROJECT_BINARY_DIR}/precompiled.cpp)
    target_link_libraries(precompiled_${name} PRIVATE fmt::fmt ${library})
    target_precompile_headers(precompiled_${name} PRIVATE
        <algorithm> <array> <atomic> <chrono> <condition_variable> <filesystem> <functional> <map> <memory> <mutex>
        <optional> <span> <string> <thread> <unordered_map> <variant> <vector> <fmt/format.h> ${ARGN})
endfunction()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(test_headers <gmock/gmock.h> <gtest/gtest.h>)
    set(qt_headers
        <QAbstractTableModel> <QAction> <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDateTime> <QDialog>
        <QFormLayout> <QLabel> <QLineEdit> <QMainWindow> <QPushButton> <QTimer> <QTreeView> <QWizard>)

    _gk_precompile(core "")
    if(GK_WINDOWS)
        _gk_precompile(qt Qt6::Widgets ${qt_headers})
    endif()
    if(BUILD_TESTING)
        _gk_precompile(test GTest::gmock ${test_headers})
        target_compile_options(precompiled_test PRIVATE ${GK_TEST_OPTIONS})
    endif()
    if(BUILD_TESTING AND GK_WINDOWS)
        _gk_precompile(qt_test "GTest::gmock;Qt6::Widgets;Qt6::Test" ${qt_headers} ${test_headers} <QTest>)
        target_compile_options(precompiled_qt_test PRIVATE ${GK_TEST_OPTIONS})
    endif()
endif()
