; Pintaloo's Windows installer: a per-user install that needs no administrator, a Start-menu entry
; with the icon, an entry in "Apps and features", and an uninstaller that takes away the program and
; never the children's pages (they live in %APPDATA%\Pintaloo). /S installs and uninstalls silently.
; Built by the Windows build: makensis -DOUTFILE=... -DBUILD=<build-windows> -DICON=... -DVERSION=...
Unicode true
; The program is 64-bit, so is its installer (it then also runs where Windows has no 32-bit half, as Wine here).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!ifndef VERSION
  !define VERSION "0.1"
!endif
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pintaloo"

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
  File "${BUILD}\pintaloo.exe"
  ; The page and MIDI tools, for parents: a console window in this folder runs them.
  File "${BUILD}\pintaloo-page.exe"
  File "${BUILD}\pintaloo-midi.exe"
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
