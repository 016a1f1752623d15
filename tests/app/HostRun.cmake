# A headless bot run with the simulated host: the host log holds the banner request and the
# interstitials asked for after wins (refused by the host's cap this early in play), answers injected by hand reach the game (bad ones logged, the run
# goes on), and the analytics file holds each level's start and win.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/inject.txt" "1.0 {\"type\":7,\n2.0 {\"type\":7,\"msg\":\"1\"}\nlater {\"type\":7}\n")
execute_process(COMMAND "${TARVIK}" --headless --bot --levels 2 --data-dir "${WORK}/data"
                        --host-log "${WORK}/host.jsonl" --analytics "${WORK}/analytics.jsonl"
                        --host-inject "${WORK}/inject.txt"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tarvik exited with ${status}\n${out}\n${err}")
endif()
string(STRIP "${out}" summary)
foreach(key videos interstitials)
  string(JSON value ERROR_VARIABLE missing GET "${summary}" ${key})
  if(missing)
    message(FATAL_ERROR "the summary has no '${key}': ${summary}")
  endif()
endforeach()
string(JSON interstitials GET "${summary}" interstitials)
if(NOT interstitials EQUAL 0)
  message(FATAL_ERROR "expected no interstitial in the first two minutes: ${summary}")
endif()

file(STRINGS "${WORK}/host.jsonl" host)
foreach(expected
    "{\"send\":4,\"msg\":\"0\"}"
    "{\"deliver\":\"{\\\"type\\\":7,\"}"
    "{\"deliver\":\"{\\\"type\\\":7,\\\"msg\\\":\\\"1\\\"}\"}")
  list(FIND host "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the host log has no line ${expected}:\n${host}")
  endif()
endforeach()
string(FIND "${host}" "{\"query\":\"getIntersFlag\",\"answer\":false,\"refused\":\"frequency cap: " at)
if(at EQUAL -1)
  message(FATAL_ERROR "the host log shows no refused interstitial:\n${host}")
endif()
foreach(expected "Host answer ignored: host answer is not JSON" "inject.txt:3: expected SECONDS JSON-TEXT")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected the error '${expected}' in the log:\n${err}")
  endif()
endforeach()

file(STRINGS "${WORK}/analytics.jsonl" analytics)
set(expected_analytics
  "{\"event\":\"level_start\",\"params\":{\"level_number\":1}}"
  "{\"event\":\"level_end\",\"params\":{\"level_number\":1,\"result\":\"win\"}}"
  "{\"event\":\"level_start\",\"params\":{\"level_number\":2}}"
  "{\"event\":\"level_end\",\"params\":{\"level_number\":2,\"result\":\"win\"}}")
if(NOT analytics STREQUAL expected_analytics)
  message(FATAL_ERROR "analytics lines differ:\n${analytics}")
endif()
message(STATUS "${summary}")
