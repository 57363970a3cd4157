# Writes a C++ file holding the given files as the module library's resource
# table. Run with cmake -P and:
#   OUTPUT    the .cpp to write
#   RESOURCES a list of TYPE|NAME|FILE entries
set(body "")
set(entries "")
set(n 0)
foreach(resource ${RESOURCES})
  string(REPLACE "|" ";" parts "${resource}")
  list(GET parts 0 type)
  list(GET parts 1 name)
  list(GET parts 2 file)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const uint8_t kData${n}[] = {${bytes}0};\n")
  string(APPEND entries "    {\"${type}\", \"${name}\", kData${n}, ${size}u},\n")
  math(EXPR n "${n} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
     "// Generated at build time from the module's resource files; not edited by hand.\n"
     "#include \"animator/graphics/ResourceTable.h\"\n\n"
     "namespace animator {\nnamespace {\n\n${body}\n"
     "const ZvResourceEntry kEntries[] = {\n${entries}};\n\n}  // namespace\n\n"
     "const ZvResourceTable& AnimatorLibraryResources() {\n"
     "  static const ZvResourceTable table{kEntries, ${n}};\n  return table;\n}\n\n"
     "}  // namespace animator\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
