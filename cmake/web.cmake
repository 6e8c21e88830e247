# The browser build of the game (the "web" preset, or scripts/web/build.sh):
# the same sources, the SDL2 family from the web prefix that
# scripts/web/build_deps.sh makes, and the asset tree of a native build packed
# in its lightweight form as asset packages. Everything the page serves lands
# in <build>/site: index.html, velmora.js, velmora.wasm, velmora*.data.
#
# Emscripten notes that shape this file:
# - the toolchain searches only under its own roots, so the prefix goes into
#   CMAKE_FIND_ROOT_PATH as well;
# - -sUSE_SDL=0 on compiling and linking keeps emscripten's own SDL port away;
# - "$" names reach the linker only through a file (CMake, ninja and the shell
#   each mangle a "$" on the command line);
# - .html output breaks at -O1 and above, so the page is our own.

set(VELMORA_WEB_DEPS "" CACHE PATH "The web prefix made by scripts/web/build_deps.sh")
if(NOT VELMORA_WEB_DEPS)
    if(DEFINED ENV{VELMORA_WEB_DEPS})
        set(VELMORA_WEB_DEPS "$ENV{VELMORA_WEB_DEPS}")
    else()
        set(VELMORA_WEB_DEPS "$ENV{HOME}/.cache/velmora/web-deps")
    endif()
endif()
if(NOT EXISTS "${VELMORA_WEB_DEPS}/.velmora-web-deps")
    message(FATAL_ERROR "No web prefix at ${VELMORA_WEB_DEPS}: run scripts/web/build_deps.sh first "
                        "(scripts/web/build.sh does both)")
endif()
set(VELMORA_ASSET_TREE "${CMAKE_SOURCE_DIR}/build/assets" CACHE PATH
    "The asset tree a native build generated (its assets/ folder)")
list(APPEND CMAKE_PREFIX_PATH "${VELMORA_WEB_DEPS}")
list(APPEND CMAKE_FIND_ROOT_PATH "${VELMORA_WEB_DEPS}")

# JSON: the machine's header-only library, its folder copied on its own, so
# that no other header of the machine is ever seen by the cross compiler.
find_path(VELMORA_HOST_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VELMORA_HOST_JSON_INCLUDE)
    message(FATAL_ERROR "nlohmann/json.hpp not found (apt-get install nlohmann-json3-dev)")
endif()
file(COPY "${VELMORA_HOST_JSON_INCLUDE}/nlohmann" DESTINATION "${CMAKE_BINARY_DIR}/host-headers")
add_library(velmora_json INTERFACE)
target_include_directories(velmora_json SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/host-headers")
add_library(nlohmann_json::nlohmann_json ALIAS velmora_json)

# emcc defines the old macro `unix`, which the sources use as a name.
add_compile_options(-sUSE_SDL=0 -Uunix)
include(${CMAKE_SOURCE_DIR}/cmake/core_library.cmake)

# The prefix's package files by path: emscripten's sysroot carries an
# SDL2 package file of its own that would bring in its port.
foreach(pkg SDL2 SDL2_image SDL2_ttf SDL2_mixer)
    set(${pkg}_DIR "${VELMORA_WEB_DEPS}/lib/cmake/${pkg}" CACHE PATH "" FORCE)
endforeach()
find_package(SDL2 CONFIG REQUIRED)
# SDL2_image reads PNG with its built-in stb_image here, yet its package file
# asks for libpng all the same; an empty stand-in answers that question.
if(NOT TARGET PNG::PNG)
    add_library(PNG::PNG INTERFACE IMPORTED)
endif()
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
add_library(velmora_sdl INTERFACE)
foreach(lib SDL2_mixer::SDL2_mixer-static SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static SDL2::SDL2-static)
    if(NOT TARGET ${lib})
        message(FATAL_ERROR "The web prefix lacks ${lib}")
    endif()
    target_link_libraries(velmora_sdl INTERFACE ${lib})
endforeach()

add_subdirectory(${CMAKE_SOURCE_DIR}/src/engine ${CMAKE_BINARY_DIR}/src/engine)
add_subdirectory(${CMAKE_SOURCE_DIR}/src/game ${CMAKE_BINARY_DIR}/src/game)

set(VELMORA_SITE "${CMAKE_BINARY_DIR}/site")
file(WRITE "${CMAKE_BINARY_DIR}/web_library_funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_target_properties(velmora PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${VELMORA_SITE}")
target_link_options(velmora PRIVATE
    -sUSE_SDL=0
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_funcs.json"
    --pre-js "${CMAKE_SOURCE_DIR}/web/velmora_pre.js"
    $<$<CONFIG:Release>:-O3>)
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/velmora_pre.js")

# The asset packages: the asset tree in its lightweight form and the settings
# file, staged (only changed files are copied) and packed when the stage's
# list of files changed.
set(VELMORA_STAGE "${CMAKE_BINARY_DIR}/stage")
set(VELMORA_STAGE_LIST "${CMAKE_BINARY_DIR}/stage.list")
add_custom_target(web_stage ALL
    COMMAND ${CMAKE_COMMAND} "-DTREE=${VELMORA_ASSET_TREE}" "-DSETTINGS=${CMAKE_SOURCE_DIR}/config/velmora.ini"
            "-DSTAGE=${VELMORA_STAGE}" "-DLIST=${VELMORA_STAGE_LIST}" -DLINKS=velmora_links.txt
            -P "${CMAKE_SOURCE_DIR}/cmake/web_stage.cmake"
    BYPRODUCTS "${VELMORA_STAGE_LIST}"
    COMMENT "Staging the lightweight asset tree")
find_program(VELMORA_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(VELMORA_CWEBP cwebp REQUIRED NO_CMAKE_FIND_ROOT_PATH)
# The packages: the first one before the game starts, the others fetched
# after its first frame; pictures stored as WebP (scripts/web/pack.mjs).
add_custom_command(
    OUTPUT "${VELMORA_SITE}/velmora-packages.json"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${VELMORA_SITE}"
    COMMAND ${VELMORA_NODE} "${CMAKE_SOURCE_DIR}/scripts/web/pack.mjs" "${VELMORA_STAGE}" "${VELMORA_SITE}"
            "${CMAKE_BINARY_DIR}/pack-work"
    DEPENDS "${VELMORA_STAGE_LIST}" web_stage "${CMAKE_SOURCE_DIR}/scripts/web/pack.mjs"
    COMMENT "Packing the asset packages"
    VERBATIM)
add_custom_target(web_data ALL DEPENDS "${VELMORA_SITE}/velmora-packages.json")

# The page, with the game's icon as its own, its service worker and its web
# app manifest, each naming the files it loads by their content
# (scripts/web/finish_site.mjs; it rewrites only what changed).
add_custom_target(web_icon ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${VELMORA_ASSET_TREE}/ui/app_icon.png" "${VELMORA_SITE}/favicon.png"
    COMMENT "The page's icon")
add_custom_target(web_site ALL
    COMMAND ${VELMORA_NODE} "${CMAKE_SOURCE_DIR}/scripts/web/finish_site.mjs" "${CMAKE_SOURCE_DIR}/web" "${VELMORA_SITE}"
    COMMENT "The page, its service worker and manifest")
add_dependencies(web_site velmora web_data web_icon)
