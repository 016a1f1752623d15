# A reckless bot in a window (Xvfb) crashes; 0.3 s later the frame is saved and the explosion's
# colours show around the car's last place through the continue popup's dimmer (CheckCrashShot.py).
include(${CMAKE_CURRENT_LIST_DIR}/RequireTools.cmake)
require_tools(xvfb-run xauth python3)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
          "${found_xvfb-run}" -a -s "-screen 0 540x960x24"
          "${TARVIK}" --bot --reckless --level 3 --crash-shot 0.3 --seconds 60 --data-dir "${WORK}"
          --screenshot "${WORK}/crash.png"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tarvik under xvfb-run exited with ${status}\n${out}\n${err}")
endif()
string(REGEX MATCH "Crash at window pixel ([0-9]+) ([0-9]+)" crash "${err}")
if(NOT crash)
  message(FATAL_ERROR "the bot did not crash within 60 s\n${out}\n${err}")
endif()
execute_process(COMMAND "${found_python3}" "${CMAKE_CURRENT_LIST_DIR}/CheckCrashShot.py" "${WORK}/crash.png"
                        "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}"
                RESULT_VARIABLE status OUTPUT_VARIABLE checked ERROR_VARIABLE problems TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${checked}${problems}the screenshot is kept for a look: ${WORK}/crash.png")
endif()
message(STATUS "${checked}")
