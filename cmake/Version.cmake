# GK_VERSION, the version of server and client library, as the one build constant states it.
file(STRINGS ${PROJECT_SOURCE_DIR}/src/protocol/version.h GK_VERSION REGEX "kVersion = ")
string(REGEX MATCHALL "[0-9]+" GK_VERSION "${GK_VERSION}")
list(SUBLIST GK_VERSION 1 4 GK_VERSION)  # Past the 4 of std::array<int, 4>.
list(JOIN GK_VERSION . GK_VERSION)
