# The two WebAssembly programs: the page's game (site/, with its own index.html) and the headless
# runner under node, which reads and writes the host's files directly (the identity test and the
# speed figure compare it with the native runner).
set(FP_WEB_LINK_COMMON -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)

if(FP_DESKTOP)
  file(WRITE "${CMAKE_BINARY_DIR}/web-library-functions.rsp"
       "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")
  file(GLOB FP_WEB_SOURCES CONFIGURE_DEPENDS app/web/*.cpp)
  target_sources(floatpark PRIVATE ${FP_WEB_SOURCES})
  set(FP_SITE "${CMAKE_BINARY_DIR}/site")
  set_target_properties(floatpark PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${FP_SITE}")
  set(FP_FONT_DIR /usr/share/fonts/truetype/dejavu)
  target_link_options(floatpark PRIVATE ${FP_WEB_LINK_COMMON}
    -sENVIRONMENT=web -sEXIT_RUNTIME=0
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
    # SDL's audio resumes the browser's audio context on the first touch, click or key. The names
    # start with '$', which the link command line would escape: they go through a response file.
    "@${CMAKE_BINARY_DIR}/web-library-functions.rsp"
    "-sEXPORTED_FUNCTIONS=[\"_main\",\"_fp_web_state\",\"_fp_web_stored\",\"_fp_web_store_now\"]"
    "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"UTF8ToString\",\"addRunDependency\",\"removeRunDependency\"]"
    -lidbfs.js
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/web-content@/content"
    "SHELL:--preload-file ${FP_FONT_DIR}/DejaVuSans.ttf@${FP_FONT_DIR}/DejaVuSans.ttf"
    "SHELL:--preload-file ${FP_FONT_DIR}/DejaVuSans-Bold.ttf@${FP_FONT_DIR}/DejaVuSans-Bold.ttf")
  set_property(TARGET floatpark APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
  file(GLOB_RECURSE FP_CONTENT_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
  # The page downloads the content with its JSON written without white space (same values).
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(FP_WEB_CONTENT_STAMP "${CMAKE_BINARY_DIR}/web-content.stamp")
  add_custom_command(OUTPUT "${FP_WEB_CONTENT_STAMP}"
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/scripts/web/pack_content.py"
            "${CMAKE_SOURCE_DIR}/content" "${CMAKE_BINARY_DIR}/web-content"
    COMMAND ${CMAKE_COMMAND} -E touch "${FP_WEB_CONTENT_STAMP}"
    DEPENDS ${FP_CONTENT_FILES} "${CMAKE_SOURCE_DIR}/scripts/web/pack_content.py"
    COMMENT "Packing the content for the page")
  add_custom_target(fp_web_content DEPENDS "${FP_WEB_CONTENT_STAMP}")
  add_dependencies(floatpark fp_web_content)
  set_property(TARGET floatpark APPEND PROPERTY LINK_DEPENDS "${FP_WEB_CONTENT_STAMP}")
  add_custom_command(TARGET floatpark POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/index.html" "${FP_SITE}/index.html")
endif()

add_executable(floatpark_node app/main.cpp)
target_compile_options(floatpark_node PRIVATE ${FP_WARNINGS})
target_link_libraries(floatpark_node PRIVATE fpheadless)
target_compile_definitions(floatpark_node PRIVATE FP_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
set_target_properties(floatpark_node PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/node")
target_link_options(floatpark_node PRIVATE ${FP_WEB_LINK_COMMON} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  # One file: this emscripten would fetch() a separate .wasm, which newer node refuses for a path.
  -sSINGLE_FILE=1)
