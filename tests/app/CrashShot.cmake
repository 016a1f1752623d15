# A reckless bot in a window (Xvfb) crashes; 0.3 s and 0.7 s later the frame is saved: the explosion's
# colours show around the car's last place and nothing dims or covers the scene yet
# (CheckCrashShot.py --clear).
include(${CMAKE_CURRENT_LIST_DIR}/RequireTools.cmake)
require_tools(xvfb-run xauth python3)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(after 0.3 0.7)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
            "${found_xvfb-run}" -a -s "-screen 0 540x960x24"
            "${TARVIK}" --bot --reckless --level 3 --crash-shot ${after} --seconds 60 --data-dir "${WORK}/data-${after}"
            --screenshot "${WORK}/crash-${after}.png"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "tarvik under xvfb-run exited with ${status}\n${out}\n${err}")
  endif()
  string(REGEX MATCH "Crash at window pixel ([0-9]+) ([0-9]+)" crash "${err}")
  if(NOT crash)
    message(FATAL_ERROR "the bot did not crash within 60 s\n${out}\n${err}")
  endif()
  execute_process(COMMAND "${found_python3}" "${CMAKE_CURRENT_LIST_DIR}/CheckCrashShot.py" "${WORK}/crash-${after}.png"
                          "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" --clear
                  RESULT_VARIABLE status OUTPUT_VARIABLE checked ERROR_VARIABLE problems TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${after} s after the crash: ${checked}${problems}the screenshot is kept for a look: "
                        "${WORK}/crash-${after}.png")
  endif()
  message(STATUS "${after} s after the crash: ${checked}")
endforeach()
