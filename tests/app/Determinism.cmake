# One digest on every platform: a fixed, scripted headless run (the bot on two levels, making
# mistakes, so it crashes, takes a continue and wins) has the state digests written in
# tests/app/Determinism.digests at fixed frames and at its end. The native Release, sanitizer and
# clang builds run this; the browser's tests replay the same run in the page, which checks the same
# digests frame by frame (tests/web/run.test.mjs).
#
# A change that alters the game on purpose changes the digests: update them in the same commit, with
# the reason, by
#   scripts/test --update-digests
# (which runs this script with -DUPDATE=ON against build/tarvik).
#
#   cmake -DTARVIK=<binary> -DWORK=<scratch folder> [-DUPDATE=ON] [-DKEEP=<file>] -P Determinism.cmake
# KEEP copies the recording there (the browser's tests replay it).
set(digests "${CMAKE_CURRENT_LIST_DIR}/Determinism.digests")
set(frames 600 1200 1800 2400)
set(args --headless --level 0 --bot --levels 2 --bot-mistakes 1)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${TARVIK}" ${args} --data-dir "${WORK}/data" --record "${WORK}/run.replay"
                RESULT_VARIABLE status OUTPUT_VARIABLE summary ERROR_VARIABLE err TIMEOUT 240)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the scripted run exited with ${status}\n${err}")
endif()
# The run must hold what it is meant to: a crash, a continue and a win.
foreach(key crashes continues levels_won)
  string(JSON count ERROR_VARIABLE missing GET "${summary}" ${key})
  if(missing OR count LESS 1)
    message(FATAL_ERROR "the scripted run has no ${key} (change its arguments until it does):\n${summary}")
  endif()
endforeach()

# The recording's frame lines: line i + 1 is frame i's (the first line is the header).
file(STRINGS "${WORK}/run.replay" lines)
list(LENGTH lines count)
math(EXPR last "${count} - 1")
list(GET lines ${last} endLine)
string(JSON endFrames GET "${endLine}" end)
string(JSON endDigest GET "${endLine}" sum)
set(measured "")
foreach(frame IN LISTS frames)
  if(frame GREATER_EQUAL endFrames)
    message(FATAL_ERROR "the scripted run ended after ${endFrames} frames, before frame ${frame}")
  endif()
  list(GET lines ${frame} line) # frame ${frame}'s line is the frame-th after the header
  string(JSON digest ERROR_VARIABLE none GET "${line}" sum)
  if(none)
    message(FATAL_ERROR "frame ${frame} of the recording has no digest: the recorder writes one every 60 frames")
  endif()
  string(APPEND measured "frame ${frame} ${digest}\n")
endforeach()
string(APPEND measured "end ${endFrames} ${endDigest}\n")

if(KEEP)
  file(COPY_FILE "${WORK}/run.replay" "${KEEP}")
endif()
set(preamble "# The scripted run's state digests (tests/app/Determinism.cmake), the same on every platform.\n")
if(UPDATE)
  file(WRITE "${digests}" "${preamble}${measured}")
  message(STATUS "wrote ${digests}:\n${measured}")
  return()
endif()
file(READ "${digests}" expected)
if(NOT "${preamble}${measured}" STREQUAL expected)
  message(FATAL_ERROR "the scripted run's state differs from tests/app/Determinism.digests.\n"
                      "expected:\n${expected}\nmeasured:\n${measured}\n"
                      "If the game changed on purpose, update the file in the same commit (and say why): "
                      "scripts/test --update-digests")
endif()
message(STATUS "the scripted run's digests match:\n${measured}")
