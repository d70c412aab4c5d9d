; The Windows installer, made by scripts/make-installer.sh with Debian's makensis.
; Per user, without administrator rights: the program in %LOCALAPPDATA%\Programs\Trovenza,
; a Start-menu shortcut, an entry in the list of installed programs, and an uninstaller
; that removes the files it installed, one by one, and nothing else.
; Defined on the command line: VERSION, LAYOUT (the laid-out folder), FILES and UNFILES
; (the File and Delete lists made from it), SIZE_KB, ICON and OUTFILE.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Trovenza"

Name "Trovenza ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\Trovenza"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Trovenza"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Trovenza installer"
VIAddVersionKey "CompanyName" "The Trovenza developers"
VIAddVersionKey "LegalCopyright" "The Trovenza developers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Trovenza"
  SetShellVarContext current
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Trovenza.lnk" "$INSTDIR\trovenza.exe" "" "$INSTDIR\trovenza.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Trovenza"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Trovenza developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\trovenza.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Trovenza.lnk"
  ; Only what the installer put there: a file the player added keeps its folder.
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
