# Installs the build into a fresh prefix and builds docs/sdk.md's example from there, once through find_package and
# once through pkg-config, into OUTPUT. Also compiles each installed header on its own, and the late-binding example,
# and makes sure that the headers ask for nothing but each other, the standard library and the system's own headers, so
# that a client needs no other library's headers.
#   cmake -DBUILD=... -DOUTPUT=... -DEXAMPLE=example.cpp -DLATE_BINDING=late_binding.cpp -DCLIENT=client-project -DCOMPILER=c++ -DHEADERS=a.h|b.h -DFLAGS=... -P this
cmake_policy(VERSION 3.25)
set(prefix ${OUTPUT}/prefix)
string(REPLACE | ";" HEADERS "${HEADERS}")
file(REMOVE_RECURSE ${OUTPUT})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command}\n${output}")
    endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

foreach(header IN LISTS HEADERS)
    file(STRINGS ${prefix}/include/gatehall/${header} includes REGEX "^#include ")
    foreach(include IN LISTS includes)
        if(include MATCHES "^#include \"(.*)\"$")
            if(NOT CMAKE_MATCH_1 IN_LIST HEADERS)
                message(FATAL_ERROR "${header} includes ${CMAKE_MATCH_1}, which is not installed")
            endif()
        elseif(NOT include MATCHES "^#include <([a-z_]+|sys/[a-z]+\\.h)>$")
            message(FATAL_ERROR "${header} needs another library: ${include}")
        endif()
    endforeach()
endforeach()

set(sources "")
foreach(header IN LISTS HEADERS)
    string(MAKE_C_IDENTIFIER ${header} name)
    file(WRITE ${OUTPUT}/headers/${name}.cpp "#include \"${header}\"\n")
    list(APPEND sources ${OUTPUT}/headers/${name}.cpp)
endforeach()
run(${CMAKE_COMMAND} -S ${CLIENT} -B ${OUTPUT}/client -G Ninja -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_COMPILER=${COMPILER} "-DCMAKE_CXX_FLAGS=${FLAGS}" -DEXAMPLE=${EXAMPLE} -DLATE_BINDING=${LATE_BINDING}
    "-DHEADER_SOURCES=${sources}")
run(${CMAKE_COMMAND} --build ${OUTPUT}/client)
file(COPY ${OUTPUT}/client/example_cmake DESTINATION ${OUTPUT})

set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
execute_process(COMMAND pkg-config --cflags --libs GKClientSDK OUTPUT_VARIABLE flags COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${COMPILER} ${FLAGS} ${EXAMPLE} -o ${OUTPUT}/example_pkgconfig ${flags} -Wl,-rpath,${prefix}/lib)
