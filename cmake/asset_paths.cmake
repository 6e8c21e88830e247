# Writes generated/asset_paths.h from the asset manifest: every path the
# manifest names, as a constant the code uses instead of the path itself, so
# a mistyped name or an asset taken out of the manifest fails the build.
#
#   namespace velmora::asset::sprites::items {
#   inline constexpr char dir[] = "assets/sprites/items/";
#   inline constexpr char dog_bowl[] = "assets/sprites/items/dog_bowl.png";
#   }
#
# Every folder is a namespace holding its own path as `dir`; a PNG is named
# by its name, any other file by its name and kind (`theme_json`,
# `ui_correct_click_mp3`); a folder of frames is a folder like any other.
# The manifest's optional fallbacks are named too (they may be missing).
#
# Included by the build, or run alone:
#   cmake -DMANIFEST=tools/assetgen/manifest.txt -DOUT=build/generated/asset_paths.h -P cmake/asset_paths.cmake

cmake_policy(VERSION 3.25)

function(velmora_write_asset_paths manifest out)
    file(STRINGS "${manifest}" lines)
    set(folders "")
    set(seen "")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line STREQUAL "" OR line MATCHES "^#")
            continue()
        endif()
        if(NOT line MATCHES "^(file|frames|pngs|optional)[ \t]+(assets/[^ \t]*)")
            message(FATAL_ERROR "${manifest}: an entry this script cannot read: ${line}")
        endif()
        set(path "${CMAKE_MATCH_2}")
        if(path MATCHES "/$")
            # A folder: it and its parents are namespaces.
            string(REGEX REPLACE "/$" "" folder "${path}")
            set(leaf "")
        else()
            get_filename_component(folder "${path}" DIRECTORY)
            get_filename_component(name "${path}" NAME)
            if(name MATCHES "^(.*)\\.([A-Za-z0-9]+)$")
                set(stem "${CMAKE_MATCH_1}")
                set(ext "${CMAKE_MATCH_2}")
            else()
                set(stem "${name}")
                set(ext "")
            endif()
            if(ext STREQUAL "" OR ext STREQUAL "png")
                set(leaf "${stem}")
            else()
                set(leaf "${stem}_${ext}")
            endif()
            string(REGEX REPLACE "[^A-Za-z0-9_]" "_" leaf "${leaf}")
            if(NOT leaf MATCHES "^[A-Za-z_]" OR leaf STREQUAL "dir")
                message(FATAL_ERROR "${manifest}: ${path} gives no usable name (${leaf})")
            endif()
        endif()
        # The folder and every folder above it, up to assets/.
        set(f "${folder}")
        while(NOT f STREQUAL "")
            list(APPEND folders "${f}")
            get_filename_component(f "${f}" DIRECTORY)
        endwhile()
        if(NOT leaf STREQUAL "")
            string(MAKE_C_IDENTIFIER "${folder}" key)
            if("${key}/${leaf}" IN_LIST seen)
                # The same path twice is one constant; two paths one name is an error.
                if(NOT "${path}" STREQUAL "${path_of_${key}_${leaf}}")
                    message(FATAL_ERROR "${manifest}: ${path} and ${path_of_${key}_${leaf}} both give ${leaf}")
                endif()
                continue()
            endif()
            list(APPEND seen "${key}/${leaf}")
            set(path_of_${key}_${leaf} "${path}")
            list(APPEND leaves_${key} "${leaf}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    list(SORT folders)

    set(text "// Generated from tools/assetgen/manifest.txt by cmake/asset_paths.cmake: do not edit.\n")
    string(APPEND text "// Every asset path the game names, as a constant; see that script for the names.\n")
    string(APPEND text "#pragma once\n")
    foreach(folder IN LISTS folders)
        if(NOT folder MATCHES "^assets(/.*)?$")
            message(FATAL_ERROR "${manifest}: a path outside assets/: ${folder}")
        endif()
        string(REGEX REPLACE "^assets" "" rest "${folder}")
        string(REGEX REPLACE "[^A-Za-z0-9_/]" "_" rest "${rest}")
        string(REPLACE "/" "::" ns "velmora::asset${rest}")
        string(MAKE_C_IDENTIFIER "${folder}" key)
        string(APPEND text "\nnamespace ${ns} {\n")
        string(APPEND text "inline constexpr char dir[] = \"${folder}/\";\n")
        set(leaves ${leaves_${key}})
        list(SORT leaves)
        foreach(leaf IN LISTS leaves)
            # A file and a folder beside it may not share a name.
            if("${folder}/${leaf}" IN_LIST folders)
                message(FATAL_ERROR "${manifest}: ${path_of_${key}_${leaf}} is named like the folder beside it")
            endif()
            string(APPEND text "inline constexpr char ${leaf}[] = \"${path_of_${key}_${leaf}}\";\n")
        endforeach()
        string(APPEND text "}  // namespace ${ns}\n")
    endforeach()

    # Written only when it changes, so an unchanged manifest rebuilds nothing.
    file(WRITE "${out}.tmp" "${text}")
    file(COPY_FILE "${out}.tmp" "${out}" ONLY_IF_DIFFERENT)
    file(REMOVE "${out}.tmp")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED MANIFEST AND DEFINED OUT)
    velmora_write_asset_paths("${MANIFEST}" "${OUT}")
endif()
