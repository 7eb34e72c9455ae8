; A PIC16 program memory table made of an exported font: every "dt" value
; becomes one RETLW instruction, in the order of the file.
        processor 16f877a
        org     0
glyphs:
        include "glyphs.txt"
        end
