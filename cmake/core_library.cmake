# The simulation and language layer (no SDL, no assets), shared by every
# build: the game's, the tools', the sanitizers' and the browser's.
file(GLOB VELMORA_CORE_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/core/*.cpp ${CMAKE_SOURCE_DIR}/src/services/*.cpp ${CMAKE_SOURCE_DIR}/src/script/*.cpp)
add_library(velmora_core STATIC ${VELMORA_CORE_SOURCES})
target_include_directories(velmora_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(velmora_core PUBLIC nlohmann_json::nlohmann_json)
