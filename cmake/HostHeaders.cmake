# The header-only libraries of the build machine (Debian's libcli11-dev and
# nlohmann-json3-dev) for the Emscripten build. find_package would add
# /usr/include, whose C library headers then shadow Emscripten's own; so
# only the libraries' folders are linked into one include folder of the
# build tree, and the targets the native build knows point there.

set(_host_headers ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_host_headers})

function(ampsupply_host_header_library target folder header package)
    find_path(AMPSUPPLY_HOST_${folder}_DIR ${folder}/${header}
              PATHS /usr/include /usr/local/include
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT AMPSUPPLY_HOST_${folder}_DIR)
        message(FATAL_ERROR "${folder}/${header} not found; install the Debian package ${package}")
    endif()
    file(CREATE_LINK ${AMPSUPPLY_HOST_${folder}_DIR}/${folder} ${_host_headers}/${folder} SYMBOLIC)
    add_library(${target} INTERFACE IMPORTED)
    target_include_directories(${target} SYSTEM INTERFACE ${_host_headers})
endfunction()

ampsupply_host_header_library(CLI11::CLI11 CLI CLI.hpp libcli11-dev)
ampsupply_host_header_library(nlohmann_json::nlohmann_json nlohmann json.hpp nlohmann-json3-dev)
