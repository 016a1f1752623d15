# A windowed bot run with OpenAL Soft's wave writer as the sound device: the sounds the game played
# end up in a WAV file, which must last at least MIN_SECONDS and not be silent (CheckWave.py). The
# window is SDL's offscreen one (sound opens only with a window); no display is needed.
#   BOT_ARGS     the run's options after --bot (a ;-list), e.g. "--seconds;10"
#   NO_BOT       if ON, nobody plays: the run stays on the menus (BOT_ARGS still apply)
#   LOOP         if set, the music loop's length: no silent second, no step where it comes round
#   MIN_SECONDS  the shortest recording accepted
#   MAX_DBFS     if set, the peak must stay below it (headroom: sounds that play together)
#   CRASHES      if ON, the run must have crashed a car (its sounds are what is checked)
include(${CMAKE_CURRENT_LIST_DIR}/RequireTools.cmake)
require_tools(python3)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(wave "${WORK}/out.wav")
# Keys as in OpenAL Soft's alsoftrc.sample: the driver list and the wave writer's file.
file(WRITE "${WORK}/alsoft.conf" "[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile=${wave}\n")
set(player --bot)
if(NO_BOT)
  set(player "")
endif()
# ALSOFT_DRIVERS would override the config's list, and scripts/test sets it to null: set it here.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ALSOFT_CONF=${WORK}/alsoft.conf ALSOFT_DRIVERS=wave
          SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
          "${TARVIK}" ${player} ${BOT_ARGS} --data-dir "${WORK}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 80)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tarvik exited with ${status}\n${out}\n${err}")
endif()
if(CRASHES AND NOT out MATCHES "\"crashes\":[1-9]")
  message(FATAL_ERROR "the run crashed no car:\n${out}")
endif()
if(NOT err MATCHES "Sound on:" OR NOT EXISTS "${wave}")
  message(FATAL_ERROR "OpenAL Soft's wave writer did not open or wrote no ${wave}\n${err}")
endif()
set(limits "")
if(DEFINED MAX_DBFS)
  set(limits --max-dbfs ${MAX_DBFS})
endif()
if(DEFINED LOOP)
  list(APPEND limits --loop ${LOOP})
endif()
execute_process(COMMAND "${found_python3}" "${CMAKE_CURRENT_LIST_DIR}/CheckWave.py" "${wave}" ${MIN_SECONDS} ${limits}
                RESULT_VARIABLE status OUTPUT_VARIABLE checked ERROR_VARIABLE problems TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${checked}${problems}the recording is kept: ${wave}")
endif()
message(STATUS "${checked}")
