; Pintaloo's Windows installer: a per-user install that needs no administrator, a Start-menu entry
; with the icon, an entry in "Apps and features", and an uninstaller that takes away the program and
; never the children's pages (they live in %APPDATA%\Pintaloo). /S installs and uninstalls silently.
; Built by the Windows build: makensis -DOUTFILE=... -DBUILD=<build-windows> -DICON=... -DVERSION=...
; One installer for every Windows: itself 32-bit, so that it runs everywhere, it installs the 64-bit
; pintaloo.exe on 64-bit Windows and the 32-bit one (pintaloo-x86.exe of the build) on the rest,
; under the one name pintaloo.exe.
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
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pintaloo"
!include LogicLib.nsh
!include x64.nsh

Name "Pintaloo"
Caption "Pintaloo ${VERSION} Setup"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\Pintaloo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Pintaloo"
  ; The shortcuts and the uninstall entry are this user's, as the files are.
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ; ARM64 Windows runs the 32-bit program everywhere (the 64-bit one only where it emulates x64).
  ; The page and MIDI tools, for parents, follow the same choice: a console window in this folder runs them.
  ${If} ${RunningX64}
  ${AndIfNot} ${IsNativeARM64}
    File "${BUILD}\pintaloo.exe"
    File "${BUILD}\pintaloo-page.exe"
    File "${BUILD}\pintaloo-midi.exe"
  ${Else}
    File "/oname=pintaloo.exe" "${BUILD}\pintaloo-x86.exe"
    File "/oname=pintaloo-page.exe" "${BUILD}\x86\pintaloo-page.exe"
    File "/oname=pintaloo-midi.exe" "${BUILD}\x86\pintaloo-midi.exe"
  ${EndIf}
  File "${BUILD}\data\zirko20.mid"
  SetOutPath "$INSTDIR\SaveQZ20"
  File "${BUILD}\data\SaveQZ20\p*.q20"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall Pintaloo.exe"
  CreateShortCut "$SMPROGRAMS\Pintaloo.lnk" "$INSTDIR\pintaloo.exe" "" "$INSTDIR\pintaloo.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Pintaloo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Pintaloo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pintaloo.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall Pintaloo.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall Pintaloo.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ; Only what the installer put there: the pages the children coloured stay in %APPDATA%\Pintaloo.
  Delete "$SMPROGRAMS\Pintaloo.lnk"
  Delete "$INSTDIR\pintaloo.exe"
  Delete "$INSTDIR\pintaloo-page.exe"
  Delete "$INSTDIR\pintaloo-midi.exe"
  Delete "$INSTDIR\zirko20.mid"
  Delete "$INSTDIR\SaveQZ20\p*.q20"
  RMDir "$INSTDIR\SaveQZ20"
  Delete "$INSTDIR\Uninstall Pintaloo.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
