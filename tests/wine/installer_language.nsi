; An installer with nothing to install that writes the language NSIS chose for it ($LANGUAGE, a Windows
; language id) and one of our texts in that language to language.txt beside itself, then ends: the
; installer's strings (-DSTRINGS) as the Windows build generates them, chosen as Setup chooses.
Unicode true
Target x86-unicode
RequestExecutionLevel user
OutFile "${OUTFILE}"
!include MUI2.nsh
!insertmacro MUI_PAGE_INSTFILES
!include "${STRINGS}"

Function .onInit
  FileOpen $0 "$EXEDIR\language.txt" w
  FileWriteUTF16LE $0 "$LANGUAGE $(PINTALOO_START)"
  FileClose $0
  Quit
FunctionEnd

Section
SectionEnd
