# Copies an assembly file written for ELF as the PE assembler takes it: without the ELF-only stack
# note, and with PREFIX before each label it defines (32-bit Windows names C symbols with a leading
# underscore, so the C++ side's extern "C" names are found).
file(READ ${IN} text)
string(REGEX REPLACE "[^\n]*\\.note\\.GNU-stack[^\n]*\n?" "" text "${text}")
if(PREFIX)
  string(REGEX REPLACE "\\.globl[ \t]+([A-Za-z_][A-Za-z0-9_]*)" ".globl ${PREFIX}\\1" text "${text}")
  string(REGEX REPLACE "(^|\n)([A-Za-z_][A-Za-z0-9_]*):" "\\1${PREFIX}\\2:" text "${text}")
endif()
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
