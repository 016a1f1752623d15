# A run played in a real X window with the mouse (xdotool under Xvfb) and recorded, replayed
# headless: every state digest matches and the settings files are byte-identical.
include(${CMAKE_CURRENT_LIST_DIR}/RequireTools.cmake)
require_tools(xvfb-run xauth xdotool bash)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(NOT SECONDS)
  set(SECONDS 12)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
          "${found_xvfb-run}" -a -s "-screen 0 540x960x24"
          "${found_bash}" "${CMAKE_CURRENT_LIST_DIR}/DriveWindow.sh" "${TARVIK}" ${SECONDS} "${WORK}/window"
          "${WORK}/window.replay"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the window run exited with ${status}\n${out}\n${err}")
endif()
file(STRINGS "${WORK}/window.replay" touches REGEX "\"down\"")
list(LENGTH touches presses)
if(presses LESS 3)
  message(FATAL_ERROR "the recording holds ${presses} presses; the mouse did not reach the game")
endif()
execute_process(COMMAND "${TARVIK}" --replay "${WORK}/window.replay" --data-dir "${WORK}/replayed"
                RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the headless replay of the window run exited with ${status}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/window/settings.json"
                        "${WORK}/replayed/settings.json" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the settings files differ")
endif()
message(STATUS "${presses} frames with presses replayed headless to the same state")
