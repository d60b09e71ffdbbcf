# The web build links the wasm libraries that scripts/build-web-deps made,
# under the same target names as the desktop build's packages.
if(NOT PH_WEB_DEPS_FILE OR NOT EXISTS "${PH_WEB_DEPS_FILE}")
  message(FATAL_ERROR "web build: PH_WEB_DEPS_FILE must name the paths.cmake of scripts/build-web-deps")
endif()
include(${PH_WEB_DEPS_FILE})

function(ph_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDE;LIBS;DEFS;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  foreach(dir ${T_INCLUDE})
    if(NOT EXISTS ${dir})
      message(FATAL_ERROR "web build: ${dir} is missing (run scripts/build-web-deps)")
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDE}"
    INTERFACE_LINK_LIBRARIES "${T_LIBS};${T_LINK}"
    INTERFACE_COMPILE_DEFINITIONS "${T_DEFS}")
endfunction()

set(H ${PH_WEB_HEADERS}/include)
ph_web_target(nlohmann_json::nlohmann_json INCLUDE ${H})
ph_web_target(glm::glm INCLUDE ${H})
ph_web_target(fmt::fmt INCLUDE ${H} DEFS FMT_HEADER_ONLY)
ph_web_target(CLI11::CLI11 INCLUDE ${H})
ph_web_target(SQLite::SQLite3 INCLUDE ${PH_WEB_SQLITE}/include LIBS ${PH_WEB_SQLITE}/lib/libsqlite3.a)
ph_web_target(PkgConfig::BULLET INCLUDE ${PH_WEB_BULLET}/include
  LIBS ${PH_WEB_BULLET}/lib/libBulletDynamics.a ${PH_WEB_BULLET}/lib/libBulletCollision.a
       ${PH_WEB_BULLET}/lib/libLinearMath.a)
ph_web_target(PkgConfig::STB INCLUDE ${PH_WEB_STB}/include/stb LIBS ${PH_WEB_STB}/lib/libstb.a)
set(RECAST_INCLUDE_DIR ${PH_WEB_RECAST}/include/recastnavigation)
set(RECAST_LIB ${PH_WEB_RECAST}/lib/libRecast.a)
set(DETOUR_LIB ${PH_WEB_RECAST}/lib/libDetour.a)
set(DETOURCROWD_LIB ${PH_WEB_RECAST}/lib/libDetourCrowd.a)

if(PH_WINDOW)
  ph_web_target(SDL2::SDL2 INCLUDE ${PH_WEB_SDL2}/include LIBS ${PH_WEB_SDL2}/lib/libSDL2.a)
  ph_web_target(PkgConfig::IMGUI INCLUDE ${PH_WEB_IMGUI}/include LIBS ${PH_WEB_IMGUI}/lib/libimgui.a)
  # WebGL2 and OpenAL are emscripten's own.
  ph_web_target(PkgConfig::EPOXY LINK -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
  ph_web_target(OpenAL::OpenAL LINK -lopenal)
endif()
