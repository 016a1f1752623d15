# A windowed bot run on a virtual X display (Xvfb, software GL) writes a screenshot of its last
# frame, and the picture shows the game: sky, platform ground, road and the level label where a
# player sees them (CheckScreenshot.py); at 4 s the first platform is still played (the transit that
# follows its two places would move the view). Needs xvfb-run, xauth and python3 (scripts/setup).
# -DLANGUAGE=en plays it in English (the level label in the Latin face).
include(${CMAKE_CURRENT_LIST_DIR}/RequireTools.cmake)
require_tools(xvfb-run xauth python3)

if(NOT LANGUAGE)
  set(LANGUAGE zh)
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# scripts/test picks SDL's offscreen driver when there is no display; this run wants X11. No sound.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
          "${found_xvfb-run}" -a -s "-screen 0 540x960x24"
          "${TARVIK}" --bot --seconds 4 --data-dir "${WORK}" --screenshot "${WORK}/shot.png" --lang "${LANGUAGE}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tarvik under xvfb-run exited with ${status}\n${out}\n${err}")
endif()
if(NOT EXISTS "${WORK}/shot.png")
  message(FATAL_ERROR "no screenshot was written\n${err}")
endif()
execute_process(COMMAND "${found_python3}" "${CMAKE_CURRENT_LIST_DIR}/CheckScreenshot.py" "${WORK}/shot.png"
                RESULT_VARIABLE status OUTPUT_VARIABLE checked ERROR_VARIABLE problems TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${problems}the screenshot is kept for a look: ${WORK}/shot.png")
endif()
message(STATUS "${checked}")
