; Pintaloo's Windows installer: a per-user install that needs no administrator, a Start-menu entry
; with the icon (a desktop one if the parent ticks it on the last page), an entry in "Apps and
; features", and an uninstaller that takes away the program and never the children's pages (they
; live in %APPDATA%\Pintaloo). /S installs and uninstalls silently.
; Built by the Windows build: makensis -DOUTFILE=... -DBUILD=<build-windows> -DICON=... -DVERSION=...
; -DSTRINGS=<strings.nsh>, which nsis_strings.py writes from strings.nsh.in and po/: the languages and
; our texts in each. Setup and the uninstaller speak the Windows UI language when it has a catalogue,
; else English.
; One installer for every Windows: itself 32-bit, so that it runs everywhere, it installs the 64-bit
; pintaloo.exe on 64-bit Windows and the 32-bit one (pintaloo-x86.exe of the build) on the rest,
; under the one name pintaloo.exe. Each set is a section of its own and only the one chosen is
; selected, so "Space required" and the size in Apps and features are those of the files installed.
;
; A running Pintaloo holds pintaloo.exe open. Setup and the uninstaller look for its window (the
; class "Pintaloo20Window") and for any installed program still in use before they change anything:
; they ask the parent to close it (Retry / Cancel); silently (/S) they change nothing and end with
; exit code 2. The uninstall entry goes only once every file is gone.
Unicode true
Target x86-unicode
SetCompressor /SOLID lzma
; A dictionary wider than one program, so that the second program's resources, the same bytes as the
; first's, cost next to nothing.
SetCompressorDictSize 32
RequestExecutionLevel user
ManifestDPIAware true

!ifndef VERSION
  !error "VERSION must be given (the Windows build passes the one in VERSION)"
!endif
!ifndef STRINGS
  !error "STRINGS must name the generated strings.nsh (the Windows build writes it)"
!endif
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pintaloo"
!define WINDOW_CLASS "Pintaloo20Window"
!define UNINSTALLER "Uninstall Pintaloo.exe"
; Exit code of a run that could not finish and changed nothing.
!define NOT_DONE 2
!include LogicLib.nsh
!include x64.nsh
!include MUI2.nsh

Name "Pintaloo"
Caption "$(PINTALOO_SETUP_CAPTION)"
UninstallCaption "$(PINTALOO_UNINSTALL_CAPTION)"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Pintaloo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\pintaloo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(PINTALOO_START)"
; The second box of the finish page, unticked: a Pintaloo icon on the desktop.
!define MUI_FINISHPAGE_SHOWREADME ""
!define MUI_FINISHPAGE_SHOWREADME_TEXT "$(PINTALOO_DESKTOP_ICON)"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION DesktopShortcut
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(PINTALOO_REMOVED_PAGES_STAY)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The languages (MUI_LANGUAGE) and our LangStrings, after the pages as MUI asks.
!include "${STRINGS}"

; The files this installer puts into $INSTDIR, as the uninstaller removes them.
!macro PINTALOO_FILES DO
  !insertmacro ${DO} "pintaloo.exe"
  !insertmacro ${DO} "pintaloo-page.exe"
  !insertmacro ${DO} "pintaloo-midi.exe"
  !insertmacro ${DO} "zirko20.mid"
!macroend

; Sets $R9 to the name of an installed program that cannot be opened for writing (running), or "".
!macro IN_USE NAME
  ${If} $R9 == ""
  ${AndIf} ${FileExists} "$INSTDIR\${NAME}"
    ClearErrors
    FileOpen $R8 "$INSTDIR\${NAME}" a
    ${If} ${Errors}
      StrCpy $R9 "${NAME}"
    ${Else}
      FileClose $R8
    ${EndIf}
  ${EndIf}
!macroend

; Waits until no Pintaloo runs and no installed program is in use: asks the parent to close it
; (Retry / Cancel), or, silent, ends at once with NOT_DONE. Nothing has been changed when it ends.
!macro WAIT_UNTIL_CLOSED UN TO
Function ${UN}WaitUntilClosed
  retry:
    StrCpy $R9 ""
    FindWindow $R7 "${WINDOW_CLASS}"
    ${If} $R7 <> 0
      StrCpy $R9 "pintaloo.exe"
    ${Else}
      !insertmacro PINTALOO_FILES IN_USE
    ${EndIf}
    ${If} $R9 == ""
      Return
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel ${NOT_DONE}
      Quit
    ${EndIf}
    ${If} $R7 <> 0
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(PINTALOO_RUNNING_${TO})" IDRETRY retry
    ${Else}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(PINTALOO_IN_USE_${TO})" IDRETRY retry
    ${EndIf}
    DetailPrint "$(PINTALOO_NOTHING_CHANGED)"
    SetErrorLevel ${NOT_DONE}
    Quit
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED "" INSTALL
!insertmacro WAIT_UNTIL_CLOSED "un." REMOVE

Function DesktopShortcut
  SetShellVarContext current
  CreateShortCut "$DESKTOP\Pintaloo.lnk" "$INSTDIR\pintaloo.exe" "" "$INSTDIR\pintaloo.exe" 0
FunctionEnd

Section "-check"
  Call WaitUntilClosed
SectionEnd

; The page and MIDI tools, for parents, follow the program's choice: a console window in this folder
; runs them.
Section "-64-bit" SEC_X64
  SetOutPath "$INSTDIR"
  File "${BUILD}\pintaloo.exe"
  File "${BUILD}\pintaloo-page.exe"
  File "${BUILD}\pintaloo-midi.exe"
SectionEnd

Section "-32-bit" SEC_X86
  SetOutPath "$INSTDIR"
  File "/oname=pintaloo.exe" "${BUILD}\pintaloo-x86.exe"
  File "/oname=pintaloo-page.exe" "${BUILD}\x86\pintaloo-page.exe"
  File "/oname=pintaloo-midi.exe" "${BUILD}\x86\pintaloo-midi.exe"
SectionEnd

Section "-common" SEC_COMMON
  ; The shortcuts and the uninstall entry are this user's, as the files are.
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${BUILD}\data\zirko20.mid"
  SetOutPath "$INSTDIR\SaveQZ20"
  File "${BUILD}\data\SaveQZ20\p*.q20"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortCut "$SMPROGRAMS\Pintaloo.lnk" "$INSTDIR\pintaloo.exe" "" "$INSTDIR\pintaloo.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Pintaloo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Pintaloo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pintaloo.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KB, of the sections selected: this Windows's programs and the data.
  SectionGetSize ${SEC_COMMON} $0
  ${If} ${SectionIsSelected} ${SEC_X64}
    SectionGetSize ${SEC_X64} $1
  ${Else}
    SectionGetSize ${SEC_X86} $1
  ${EndIf}
  IntOp $0 $0 + $1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; After the sections, whose numbers it uses.
Function .onInit
  ; ARM64 Windows runs the 32-bit program everywhere (the 64-bit one only where it emulates x64).
  ${If} ${RunningX64}
  ${AndIfNot} ${IsNativeARM64}
    !insertmacro UnselectSection ${SEC_X86}
  ${Else}
    !insertmacro UnselectSection ${SEC_X64}
  ${EndIf}
FunctionEnd

!macro REMOVE NAME
  Delete "$INSTDIR\${NAME}"
!macroend
; Sets $R9 to the first installed file still there, or "".
!macro STILL_THERE NAME
  ${If} $R9 == ""
  ${AndIf} ${FileExists} "$INSTDIR\${NAME}"
    StrCpy $R9 "${NAME}"
  ${EndIf}
!macroend

Section "Uninstall"
  SetShellVarContext current
  Call un.WaitUntilClosed
  ; Only what the installer put there: the pages the children coloured stay in %APPDATA%\Pintaloo.
  !insertmacro PINTALOO_FILES REMOVE
  Delete "$INSTDIR\SaveQZ20\p*.q20"
  RMDir "$INSTDIR\SaveQZ20"
  StrCpy $R9 ""
  !insertmacro PINTALOO_FILES STILL_THERE
  ${If} $R9 == ""
  ${AndIf} ${FileExists} "$INSTDIR\SaveQZ20\*.q20"
    StrCpy $R9 "SaveQZ20"
  ${EndIf}
  ${If} $R9 != ""
    ; The entry and the shortcuts stay, so the uninstaller can be run again.
    DetailPrint "$(PINTALOO_NOT_REMOVED)"
    ${IfNot} ${Silent}
      MessageBox MB_OK|MB_ICONSTOP "$(PINTALOO_STILL_IN_USE)"
    ${EndIf}
    SetErrorLevel ${NOT_DONE}
    Abort
  ${EndIf}
  Delete "$SMPROGRAMS\Pintaloo.lnk"
  Delete "$DESKTOP\Pintaloo.lnk"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
