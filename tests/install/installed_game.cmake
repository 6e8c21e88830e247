# The game installed as a user would install it: `cmake --install` into a
# fresh prefix puts every file where the desktop looks for it, the desktop
# entry and the metainfo pass their validators, each icon is as large as its
# folder says, and the installed program, started from somewhere else with
# no --assets, finds its asset tree beside it and adopts a puppy just as the
# build's program does (the UI script's output is the same), keeping the
# player's data in the per-user data folder and writing nothing into the
# prefix.
#   BUILD   the build folder;  SOURCE  the source folder;  WORK  a scratch folder
#   APP_ID  the desktop id;  ICON_SIZES  the icon's sizes;  VERSION
foreach(var VELMORA_ASSETS VELMORA_DATA_DIR DESTDIR)
    unset(ENV{${var}})
endforeach()
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}"
    OUTPUT_QUIET RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${err}")
endif()

set(expected
    bin/velmora
    share/velmora/velmora.ini
    share/velmora/assets/ui/app_icon.png
    share/velmora/assets/fonts/fredoka.ttf
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/man/man6/velmora.6.gz
    share/doc/velmora/copyright
    share/doc/velmora/changelog.gz)
foreach(size ${ICON_SIZES})
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(f ${expected})
    if(NOT EXISTS "${prefix}/${f}")
        message(SEND_ERROR "not installed: ${f}")
    endif()
endforeach()
# The browser's and phone's lighter frame folders are not the desktop's.
file(GLOB web_folders LIST_DIRECTORIES true "${prefix}/share/velmora/assets/sprites/*_web")
if(web_folders)
    message(SEND_ERROR "the desktop install carries the web frame folders: ${web_folders}")
endif()

# A PNG's width and height stand at bytes 16 to 23 of its header.
foreach(size ${ICON_SIZES})
    set(icon "${prefix}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
    if(EXISTS "${icon}")
        file(READ "${icon}" header LIMIT 24 HEX)
        string(SUBSTRING "${header}" 32 8 w)
        string(SUBSTRING "${header}" 40 8 h)
        math(EXPR w "0x${w}")
        math(EXPR h "0x${h}")
        if(NOT w EQUAL size OR NOT h EQUAL size)
            message(SEND_ERROR "the ${size}x${size} icon is ${w}x${h}")
        endif()
    endif()
endforeach()

find_program(DESKTOP_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND ${DESKTOP_VALIDATE} "${prefix}/share/applications/${APP_ID}.desktop"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(SEND_ERROR "desktop-file-validate:\n${out}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic "${prefix}/share/metainfo/${APP_ID}.metainfo.xml"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
    message(SEND_ERROR "appstreamcli validate:\n${out}")
endif()
file(READ "${prefix}/share/metainfo/${APP_ID}.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\"")
    message(SEND_ERROR "the metainfo's release is not ${VERSION}")
endif()

# Started from elsewhere, the program finds share/velmora from its own place.
file(GLOB_RECURSE before LIST_DIRECTORIES true "${prefix}/*")
file(MAKE_DIRECTORY "${WORK}/elsewhere")
execute_process(COMMAND "${prefix}/bin/velmora" --version WORKING_DIRECTORY "${WORK}/elsewhere"
    OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "velmora ${VERSION}\n")
    message(SEND_ERROR "installed velmora --version: ${rc} ${out}")
endif()
execute_process(COMMAND "${prefix}/bin/velmora" --headless --data-dir "${WORK}/data"
        --script "${SOURCE}/tests/ui/play_onboarding.vui"
    WORKING_DIRECTORY "${WORK}/elsewhere" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 300)
file(READ "${SOURCE}/tests/ui/play_onboarding.out" want)
if(NOT rc EQUAL 0 OR NOT out STREQUAL want)
    message(SEND_ERROR "the installed game did not adopt the puppy as the build's does (status ${rc}):\n"
                       "[stdout]\n${out}\n[wanted]\n${want}\n[stderr]\n${err}")
endif()
# With no --data-dir the player's data goes to the per-user data folder.
set(ENV{XDG_DATA_HOME} "${WORK}/home/.local/share")
set(ENV{HOME} "${WORK}/home")
execute_process(COMMAND "${prefix}/bin/velmora" --headless WORKING_DIRECTORY "${WORK}/elsewhere"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY "${WORK}/home/.local/share/drevant/velmora")
    message(SEND_ERROR "a headless start did not use the per-user data folder (status ${rc}):\n${out}${err}")
endif()
file(GLOB_RECURSE after LIST_DIRECTORIES true "${prefix}/*")
if(NOT before STREQUAL after)
    message(SEND_ERROR "running the installed game changed the prefix")
endif()
