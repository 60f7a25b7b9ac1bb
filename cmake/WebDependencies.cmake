# The libraries of the WebAssembly build: static archives built by scripts/web/deps.sh into one
# prefix (FP_WEB_PREFIX), linked by path. Naming them with -l or -s USE_* would make emscripten
# fetch its own copies over the network at build time.
set(FP_WEB_PREFIX "" CACHE PATH "prefix holding the libraries built for the web (scripts/web/deps.sh)")
if(NOT FP_WEB_PREFIX OR NOT EXISTS "${FP_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "FP_WEB_PREFIX='${FP_WEB_PREFIX}' holds no libraries for the web: run scripts/web.sh, "
                      "or scripts/web/deps.sh and pass the prefix it prints")
endif()
set(FP_WEB_INCLUDE "${FP_WEB_PREFIX}/include")
set(FP_WEB_LIB "${FP_WEB_PREFIX}/lib")

function(fp_web_archive target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(paths)
  foreach(name ${ARGN})
    if(NOT EXISTS "${FP_WEB_LIB}/lib${name}.a")
      message(FATAL_ERROR "${FP_WEB_LIB}/lib${name}.a is missing: run scripts/web/deps.sh again")
    endif()
    list(APPEND paths "${FP_WEB_LIB}/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${paths}")
endfunction()

add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FP_WEB_INCLUDE}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FP_WEB_INCLUDE}")

fp_web_archive(SQLite::SQLite3 sqlite3)
set_property(TARGET SQLite::SQLite3 PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${FP_WEB_INCLUDE}")
fp_web_archive(RecastNavigation::All DetourCrowd Detour Recast)
set_property(TARGET RecastNavigation::All PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${FP_WEB_INCLUDE}/recastnavigation")
# SDL_ttf needs freetype after it; SDL2main is not wanted, emscripten calls main itself.
fp_web_archive(FpWebSdl SDL2_ttf SDL2_mixer freetype SDL2)
set_property(TARGET FpWebSdl PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${FP_WEB_INCLUDE}/SDL2")

set(FP_STB_INCLUDE "${FP_WEB_INCLUDE}/stb")

# The game throws and catches (bad content, damaged files): keep C++ exceptions on.
add_compile_options(-fexceptions)
# This libc++ has only the experimental coroutine header, which clang 14 accepts with a notice.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Debian's emscripten runs its JavaScript tools (acorn among them) with the machine's node, which
# may be another node than Debian's and not look in Debian's module folder.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()
