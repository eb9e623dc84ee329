// DejaVu Sans and DejaVu Sans Bold, copied into the program at build time (their licence allows it:
// see COPYRIGHT beside this file). The build names the two files.
    .section .rodata
    .balign 16
    .globl pintaloo_dejavu_sans
pintaloo_dejavu_sans:
    .incbin PINTALOO_DEJAVU_SANS
    .globl pintaloo_dejavu_sans_end
pintaloo_dejavu_sans_end:
    .balign 16
    .globl pintaloo_dejavu_sans_bold
pintaloo_dejavu_sans_bold:
    .incbin PINTALOO_DEJAVU_SANS_BOLD
    .globl pintaloo_dejavu_sans_bold_end
pintaloo_dejavu_sans_bold_end:
    .section .note.GNU-stack,"",@progbits
