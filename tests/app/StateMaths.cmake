# Where the line between the game's state and its presentation runs, kept by a grep. Everything that
# decides the state (engine, game, content, app) computes its trigonometry, exponentials and
# logarithms with engine/math/PortableMath.h: the C library's results differ from one platform to
# the next in the last bit, and a replay recorded on one would part from itself on another. GLM's
# rotation builders call the library too (angleAxis, rotate, slerp, a quaternion from Euler
# angles...), so they count as library calls here.
#
# The presentation below may use the library freely: nothing it computes is read back into the game.
#   cmake -DROOT=<source tree> -P tests/app/StateMaths.cmake
set(presentation
  engine/render/       # meshes, particles, the projection for drawing
  engine/audio/        # the synthesiser
  platform/            # GL, SDL, OpenAL, the page
  content/looks/       # generated textures
  content/audio/       # generated sounds
  content/cars/CarModels.cpp        # car meshes
  content/scoring/CoinTemplate.cpp  # the coin's mesh
  content/meta/ShopBoard.cpp        # the shop's card textures
  app/RunStats.cpp     # the run's timing figures
  engine/math/PortableMath.cpp)

if(NOT ROOT)
  message(FATAL_ERROR "give -DROOT=<source tree>")
endif()
set(boundary "(^|[^A-Za-z0-9_:])")
set(library_maths
  "(std::|::)(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10|log1p|pow|hypot|cbrt)[fl]? *\\("
  "(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp2|expm1|log2|log10|log1p|pow|hypot|cbrt)[fl]? *\\("
  "(exp|log)[fl] *\\("
  "glm::(sin|cos|tan|asin|acos|atan|exp|exp2|log|log2|pow|angleAxis|rotate|slerp|eulerAngles|eulerAngle[XYZ]+|yaw|pitch|roll|angle|axis|rotation|orientate[234]|perspective|quatLookAt[LR]?H?|rotateX|rotateY|rotateZ) *\\("
  "(glm::quat|Quaternion)\\((glm::vec3|Vector3)\\(")
file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/engine/*.cpp" "${ROOT}/engine/*.h" "${ROOT}/game/*.cpp"
     "${ROOT}/game/*.h" "${ROOT}/content/*.cpp" "${ROOT}/content/*.h" "${ROOT}/app/*.cpp" "${ROOT}/app/*.h")
set(found "")
foreach(source IN LISTS sources)
  set(allowed FALSE)
  foreach(place IN LISTS presentation)
    string(FIND "${source}" "${place}" at)
    if(at EQUAL 0)
      set(allowed TRUE)
    endif()
  endforeach()
  if(allowed)
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code "${line}") # strings say nothing
    string(REGEX REPLACE "//.*" "" code "${code}")
    foreach(pattern IN LISTS library_maths)
      if(code MATCHES "${boundary}${pattern}")
        string(STRIP "${line}" shown)
        string(APPEND found "  ${source}:${number}: ${shown}\n")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "State code calls the C library's (or GLM's) maths; use engine/math/PortableMath.h, "
                      "or, for code that only draws or sounds, add its place to the presentation list in "
                      "tests/app/StateMaths.cmake:\n${found}")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} files of state code use only the portable maths")
