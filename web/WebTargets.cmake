# The browser build's libraries. The header-only ones come from Debian's header folders, one folder
# each (never the whole /usr/include, which holds the desktop's SDL2 and GL headers too); SDL2, SDL2_ttf
# and FreeType from the prefix scripts/web-deps builds; OpenAL and WebGL 2 are emscripten's own.
set(TARVIK_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built by scripts/web-deps")
if(NOT EXISTS "${TARVIK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TARVIK_WEB_PREFIX must name the prefix scripts/web-deps built (got '${TARVIK_WEB_PREFIX}')")
endif()
set(TARVIK_TESTS OFF CACHE BOOL "" FORCE)
set(TARVIK_BENCH OFF CACHE BOOL "" FORCE)

# Headers of a Debian package, in a folder of their own under an include root of ours.
set(tarvik_web_headers "${CMAKE_BINARY_DIR}/web-headers")
function(tarvik_web_headers target)
  add_library(${target} INTERFACE IMPORTED)
  string(REPLACE "::" "-" root "${tarvik_web_headers}/${target}") # no colons in a path make reads
  foreach(folder IN LISTS ARGN)
    get_filename_component(name "${folder}" NAME)
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${folder}" "${root}/${name}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} SYSTEM INTERFACE "${root}")
endfunction()
tarvik_web_headers(glm::glm /usr/include/glm)
tarvik_web_headers(nlohmann_json::nlohmann_json /usr/include/nlohmann)
tarvik_web_headers(CLI11::CLI11 /usr/include/CLI)
tarvik_web_headers(tarvik_stb /usr/include/stb)

add_library(Threads::Threads INTERFACE IMPORTED) # the game runs no threads of its own in a page

add_library(SDL2::SDL2 INTERFACE IMPORTED)
# Not as SYSTEM: emscripten's own SDL 1 headers are on its system path and must not come first.
target_include_directories(SDL2::SDL2 INTERFACE "${TARVIK_WEB_PREFIX}/include/SDL2")
target_link_libraries(SDL2::SDL2 INTERFACE "${TARVIK_WEB_PREFIX}/lib/libSDL2.a")
add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE "${TARVIK_WEB_PREFIX}/lib/libSDL2_ttf.a"
                      "${TARVIK_WEB_PREFIX}/lib/libfreetype.a" SDL2::SDL2)
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_libraries(OpenAL::OpenAL INTERFACE -lopenal)
add_library(tarvik_webgl INTERFACE IMPORTED)
target_link_libraries(tarvik_webgl INTERFACE tarvik_stb -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
set(tarvik_gl tarvik_webgl)

# The desktop's Mesa thread setting and hidden-window context mean nothing in a page.
set(tarvik_excluded_sources "/platform/gl/(GlOffscreenContext|GlRasteriserThreads)\\.cpp$")
# The text assets are packed into the page's file system at this folder.
set(tarvik_content_dir "/content")

# Exceptions (the option parser, the settings and replay readers catch them) as wasm's own, and
# symmetric coroutine transfer as real tail calls, so nested routines resume at a constant stack depth.
add_compile_options(-fwasm-exceptions -mtail-call)
# libc++ 13 offers coroutines only under std::experimental (engine/time/CoroutineSupport.h); clang 14 warns of it.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)

include(${CMAKE_CURRENT_LIST_DIR}/WebPage.cmake)
