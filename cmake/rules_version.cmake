# Writes OUT, a source file defining zy::app::rulesVersion(): a digest of every source that
# decides what a run does with its inputs (the game's scripts, the engine's simulation, the
# session and its timelines), so a recording names the rules it was made under. Drawing, sound
# output and the front ends are left out: they do not change a run. Run by the build with
# -DROOT=<source dir> -DOUT=<file>.
set(patterns ${ROOT}/game/*.cpp ${ROOT}/game/*.h ${ROOT}/app/session/*.cpp ${ROOT}/app/session/*.h)
foreach(layer foundation scene physics audio ui engine services loader)
  list(APPEND patterns ${ROOT}/platform/${layer}/*.cpp ${ROOT}/platform/${layer}/*.h)
endforeach()
file(GLOB_RECURSE files RELATIVE ${ROOT} ${patterns})
list(SORT files)
set(all "")
foreach(f ${files})
  file(SHA256 ${ROOT}/${f} h)
  string(APPEND all "${f} ${h}\n")
endforeach()
string(SHA256 digest "${all}")
string(SUBSTRING ${digest} 0 16 digest)
set(text "// Made by cmake/rules_version.cmake: the digest of the rules' sources.\nnamespace zy::app {\nconst char* rulesVersion() { return \"${digest}\"; }\n}  // namespace zy::app\n")
file(WRITE ${OUT} "${text}")
