# Run by cpack on the staged files before they are packed: a Debian system
# keeps its games' programs in /usr/games (on every user's PATH), so the
# package carries the program there; the data stays in /usr/share/velmora,
# which the program finds from /usr/games just as from /usr/bin.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${root}/bin/velmora")
    message(FATAL_ERROR "the staged package has no ${root}/bin/velmora")
endif()
file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/velmora" "${root}/games/velmora")
file(GLOB left "${root}/bin/*")
if(NOT left)
    file(REMOVE_RECURSE "${root}/bin")
endif()
set(entry "${root}/share/applications/games.drevant.velmora.desktop")
file(READ "${entry}" text)
string(REPLACE "\nExec=velmora\n" "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/velmora\n" text "${text}")
file(WRITE "${entry}" "${text}")
