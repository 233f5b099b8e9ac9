# Browser build settings (emscripten): the header-only libraries through a folder of symlinks and
# the compile flags every target shares. Included by the top-level CMakeLists.txt under emcmake.
#
# The packaged CMake configs of glm and nlohmann_json are not found under emcmake, and pointing at
# them puts /usr/include itself on the include path, where glibc's headers break every file.
# A folder that holds only links to the three libraries keeps the rest of /usr/include out.
set(ZY_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${ZY_WEB_INCLUDE}")
foreach(lib glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${lib}")
    message(FATAL_ERROR "/usr/include/${lib} is missing: run tools/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${lib}" "${ZY_WEB_INCLUDE}/${lib}" SYMBOLIC)
endforeach()

add_library(zy_web_headers INTERFACE)
# stb's own headers include one another without the stb/ prefix.
target_include_directories(zy_web_headers SYSTEM INTERFACE "${ZY_WEB_INCLUDE}" "${ZY_WEB_INCLUDE}/stb")
add_library(nlohmann_json::nlohmann_json ALIAS zy_web_headers)
add_library(glm::glm ALIAS zy_web_headers)

# Exceptions carry the engine's error messages: without this flag em++ ignores them.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# WebAssembly SIMD (four float lanes): every browser of the phones we aim at runs it.
add_compile_options(-msimd128)
