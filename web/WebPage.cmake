# The page around the wasm build: the Chinese font cut to the characters the game's texts use, the Latin
# face of the English texts cut to theirs, the text assets, the page itself, its web app manifest and
# icons, and a service worker whose cache is named after the build's files. The site (what a host
# serves, nothing of the build's own) is build-web/site/, with gzip and brotli copies beside its large
# files.
find_program(TARVIK_DEBIAN_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED) # has fontTools
set(TARVIK_CJK_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "The full Chinese UI font")
set(TARVIK_LATIN_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH "The full English UI font")

function(tarvik_web_page target)
  set(out "${CMAKE_BINARY_DIR}/site")
  set(font "${CMAKE_BINARY_DIR}/font")
  set(web "${CMAKE_SOURCE_DIR}/web")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${out}")
  # Every source or text the game shows can hold a character; a new text re-cuts the font.
  file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h
       ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
       ${CMAKE_SOURCE_DIR}/content/*.cpp ${CMAKE_SOURCE_DIR}/content/*.h ${CMAKE_SOURCE_DIR}/content/*.txt
       ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.h)
  set(tables ${CMAKE_SOURCE_DIR}/game/text/PlayerTexts.cpp ${web}/texts.js)
  add_custom_command(
    OUTPUT ${font}/characters.txt ${font}/tarvik-ui.ttf
    COMMAND ${TARVIK_DEBIAN_PYTHON} ${web}/tools/FontCharacters.py ${font}/characters.txt ${text_sources}
    COMMAND ${TARVIK_DEBIAN_PYTHON} -m fontTools.subset ${TARVIK_CJK_FONT} --font-number=0
            --text-file=${font}/characters.txt --output-file=${font}/tarvik-ui.ttf
            --layout-features=* --hinting
    DEPENDS ${web}/tools/FontCharacters.py ${web}/tools/PlayerTexts.py ${text_sources} ${tables} ${TARVIK_CJK_FONT}
    COMMENT "Cutting the UI font to the characters of the game's texts")
  add_custom_command(
    OUTPUT ${font}/latin-characters.txt ${font}/tarvik-latin.ttf
    COMMAND ${TARVIK_DEBIAN_PYTHON} ${web}/tools/PlayerTexts.py ${CMAKE_SOURCE_DIR} --english-characters
            ${font}/latin-characters.txt
    COMMAND ${TARVIK_DEBIAN_PYTHON} -m fontTools.subset ${TARVIK_LATIN_FONT}
            --text-file=${font}/latin-characters.txt --output-file=${font}/tarvik-latin.ttf
            --layout-features=* --hinting
    DEPENDS ${web}/tools/PlayerTexts.py ${tables} ${TARVIK_LATIN_FONT}
    COMMENT "Cutting the English UI font to the characters of the English texts")
  add_custom_target(${target}_font DEPENDS ${font}/tarvik-ui.ttf ${font}/tarvik-latin.ttf)
  add_dependencies(${target} ${target}_font)

  # The font goes where the renderer looks for it on Debian, the text assets where the content reads them.
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${font}/tarvik-ui.ttf@/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
    "SHELL:--preload-file ${font}/tarvik-latin.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/text/rival_names.txt@/content/text/rival_names.txt"
    "SHELL:--pre-js ${web}/build-files.pre.js"
    # iOS Safari refuses a memory that may grow to emscripten's default of 2 GiB; the game's peak is far
    # below this ceiling (docs/web.md has the figures).
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=16MB
    -sMAXIMUM_MEMORY=256MB
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS,addRunDependency,removeRunDependency
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_tarvik_back,_tarvik_page_hidden,_tarvik_page_leaving,_tarvik_host_deliver,_tarvik_host_pause,_tarvik_probe
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS
    "${font}/tarvik-ui.ttf;${font}/tarvik-latin.ttf;${CMAKE_SOURCE_DIR}/content/text/rival_names.txt;${web}/build-files.pre.js")

  set(page_files index.html texts.js page.js portal.js storage.js tab-lock.js same-build.js manifest.webmanifest)
  set(copied)
  foreach(file IN LISTS page_files)
    add_custom_command(OUTPUT ${out}/${file} COMMAND ${CMAKE_COMMAND} -E copy ${web}/${file} ${out}/${file}
                       DEPENDS ${web}/${file})
    list(APPEND copied ${out}/${file})
  endforeach()
  add_custom_command(
    OUTPUT ${out}/icon-192.png ${out}/icon-512.png
    COMMAND ${TARVIK_DEBIAN_PYTHON} ${web}/tools/DrawIcons.py ${out}
    DEPENDS ${web}/tools/DrawIcons.py
    COMMENT "Drawing the app icons")
  add_custom_target(${target}_page ALL DEPENDS ${copied} ${out}/icon-192.png ${out}/icon-512.png)
  # The script and the service worker are stamped at every build with the hashes of the files (the
  # script only when its link changed it; a page file alone changes the service worker alone).
  add_custom_target(${target}_stamp ALL
    COMMAND ${TARVIK_DEBIAN_PYTHON} ${web}/tools/StampServiceWorker.py ${web}/sw.js ${out}/sw.js
            index.html texts.js page.js portal.js storage.js tab-lock.js same-build.js manifest.webmanifest
            icon-192.png icon-512.png tarvik.js tarvik.wasm tarvik.data
    COMMAND ${TARVIK_DEBIAN_PYTHON} ${web}/tools/Precompress.py tarvik.js tarvik.wasm tarvik.data index.html texts.js
            page.js portal.js storage.js tab-lock.js same-build.js sw.js
    WORKING_DIRECTORY ${out}
    COMMENT "Stamping the script and the service worker with the build's files, compressing the large ones")
  add_dependencies(${target}_stamp ${target} ${target}_page)
  add_dependencies(${target} ${target}_page)
endfunction()
