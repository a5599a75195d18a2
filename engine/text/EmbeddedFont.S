/* The embedded font file: the Korean face of Noto Sans CJK Medium, cut down at build time. */
#if defined(__APPLE__)
    .const_data
    .globl _ov_embedded_font_start
    .globl _ov_embedded_font_end
    .p2align 4
_ov_embedded_font_start:
    .incbin OV_FONT_PATH
_ov_embedded_font_end:
    .byte 0
#else
    .section .rodata
    .global ov_embedded_font_start
    .global ov_embedded_font_end
    .balign 16
ov_embedded_font_start:
    .incbin OV_FONT_PATH
ov_embedded_font_end:
    .byte 0
    .section .note.GNU-stack,"",%progbits
#endif
