# A reckless bot run (it launches without watching the trains, so cars crash) with OpenAL Soft's
# wave writer as the sound device: explosion, lost-run tune and launches playing together must keep
# their peak below -1 dBFS (CheckWave.py --max-dbfs). Offscreen window, no display needed; 16 s leave
# time for the daily bonus and the first ads before the run starts.
find_program(found_python3 python3)
if(NOT found_python3)
  message(FATAL_ERROR "python3 not found: run scripts/setup")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/alsoft.conf" "[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile=${WORK}/crash.wav\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ALSOFT_CONF=${WORK}/alsoft.conf ALSOFT_DRIVERS=wave
          SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
          "${TARVIK}" --bot --reckless --level 3 --seconds 16 --data-dir "${WORK}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tarvik exited with ${status}\n${out}\n${err}")
endif()
if(NOT out MATCHES "\"crashes\":[1-9]")
  message(FATAL_ERROR "the reckless run crashed no car:\n${out}")
endif()
if(NOT EXISTS "${WORK}/crash.wav")
  message(FATAL_ERROR "OpenAL Soft's wave writer wrote no ${WORK}/crash.wav\n${err}")
endif()
execute_process(COMMAND "${found_python3}" "${CMAKE_CURRENT_LIST_DIR}/CheckWave.py" "${WORK}/crash.wav" 5
                        --max-dbfs -1
                RESULT_VARIABLE status OUTPUT_VARIABLE checked ERROR_VARIABLE problems TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${checked}${problems}the recording is kept: ${WORK}/crash.wav")
endif()
message(STATUS "${checked}")
