# Copies an assembly file without its ELF-only stack note, which the PE assembler refuses.
file(READ ${IN} text)
string(REGEX REPLACE "[^\n]*\\.note\\.GNU-stack[^\n]*\n?" "" text "${text}")
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
