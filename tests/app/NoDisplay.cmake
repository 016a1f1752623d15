# Without a display (and no driver asked for), a window run says so, says how to run headless, and
# fails instead of running unseen.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
          ${TARVIK} --seconds 30 --data-dir ${WORK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(status EQUAL 0)
  message(FATAL_ERROR "exit status 0 without a display:\n${out}${err}")
endif()
if(NOT err MATCHES "No display" OR NOT err MATCHES "--headless")
  message(FATAL_ERROR "no clear message:\n${err}")
endif()
