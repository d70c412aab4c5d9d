; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer, made by scripts/make-installer.sh with Debian's makensis.
; Per user, without administrator rights: the program in %LOCALAPPDATA%\Programs\Trovenza,
; two Start-menu shortcuts (full screen, and in a window), an entry in the list of installed
; programs, and an uninstaller that removes the files it installed, one by one, and nothing
; else. One install per user: installing into another folder uninstalls the first.
; Defined on the command line: VERSION, LAYOUT (the laid-out folder), FILES and UNFILES
; (the File and Delete lists made from it), SIZE_KB, ICON, LICENSE and OUTFILE.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "LogicLib.nsh"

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
VIAddVersionKey "LegalCopyright" "The Trovenza developers; GPL-3.0-or-later"

; The licence sets the terms for copying and changing the game, not for playing it: the page
; shows it and goes on with Next.
LicenseData "${LICENSE}"
LicenseText "Trovenza is free software under the GNU General Public License, version 3 or \
  (at your option) any later version. You may copy, share and change it on its terms." "&Next >"
Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The folder given with /D= (the rest of the command line, which the installer itself no
; longer shows in $CMDLINE), or "" when none was given.
Function GivenFolder
  System::Call 'kernel32::GetCommandLineW() w .r0'
  StrLen $1 $0
  StrCpy $2 ""
  ${Do}
    IntOp $1 $1 - 1
    ${IfThen} $1 < 0 ${|} ${ExitDo} ${|}
    StrCpy $3 $0 4 $1
    ${If} $3 == " /D="
      IntOp $1 $1 + 4
      StrCpy $2 $0 "" $1
      ${ExitDo}
    ${EndIf}
  ${Loop}
  Push $2
FunctionEnd

; A folder to install into: a drive, a backslash and a name ("C:\Games\Trovenza"), or a
; network share ("\\server\share\Trovenza"); never a drive's root, a relative path or
; forward slashes, which would put the game somewhere the player did not ask for.
Function UsableFolder
  Exch $0
  Push $1
  Push $2
  Push $3
  StrCpy $1 "no"
  StrLen $2 $0
  ${If} $2 >= 4
    StrCpy $2 $0 3
    ${If} $2 == "\\"
      StrCpy $1 "yes"
    ${Else}
      StrCpy $2 $0 2 1
      ${If} $2 == ":\"
        StrCpy $2 $0 1 3
        ${IfThen} $2 != "\" ${|} StrCpy $1 "yes" ${|}
      ${EndIf}
    ${EndIf}
    StrCpy $2 $0 1
    ; the first character must be a letter, unless this is a share
    ${If} $1 == "yes"
    ${AndIf} $2 != "\"
      ${IfThen} $2 S< "A" ${|} StrCpy $1 "no" ${|}
      ${IfThen} $2 S> "z" ${|} StrCpy $1 "no" ${|}
    ${EndIf}
    ; nothing the file system refuses in a name, and no second ':'
    StrLen $2 $0
    ${Do}
      IntOp $2 $2 - 1
      ${IfThen} $2 < 2 ${|} ${ExitDo} ${|}
      StrCpy $3 $0 1 $2
      ${If} $3 == "/"
      ${OrIf} $3 == ":"
      ${OrIf} $3 == "*"
      ${OrIf} $3 == "?"
      ${OrIf} $3 == '"'
      ${OrIf} $3 == "<"
      ${OrIf} $3 == ">"
      ${OrIf} $3 == "|"
        StrCpy $1 "no"
      ${EndIf}
    ${LoopUntil} $1 == "no"
  ${EndIf}
  StrCpy $0 $1
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; The folder as Windows resolves it ("C:\Games\.." is "C:\"), or "" when it cannot be
; resolved: what is checked and stored is the folder the files go to.
Function FullFolder
  Exch $0
  Push $1
  Push $2
  System::Call 'kernel32::GetFullPathNameW(w r0, i ${NSIS_MAX_STRLEN}, w .r1, i 0) i .r2'
  ${If} $2 <= 0
  ${OrIf} $2 >= ${NSIS_MAX_STRLEN}
    StrCpy $1 ""
  ${EndIf}
  StrCpy $0 $1
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Usable as given (no relative path, which resolving would make whole) and once resolved (no
; root reached through "..").
Function UsableFullFolder
  Exch $0
  Push $1
  Push $0
  Call UsableFolder
  Pop $1
  ${If} $1 == "yes"
    Push $0
    Call FullFolder
    Pop $0
    Push $0
    Call UsableFolder
    Pop $1
  ${EndIf}
  ${IfThen} $1 != "yes" ${|} StrCpy $0 "" ${|}
  Pop $1
  Exch $0
FunctionEnd

; A folder typed on the directory page is held to the same rules.
Function .onVerifyInstDir
  Push $INSTDIR
  Call UsableFullFolder
  Pop $0
  ${IfThen} $0 == "" ${|} Abort ${|}
FunctionEnd

Function .onInit
  Call GivenFolder
  Pop $0
  ${If} $0 != ""
    Push $0
    Call UsableFullFolder
    Pop $1
    ${If} $1 == ""
      MessageBox MB_OK|MB_ICONSTOP "Cannot install into $\"$0$\": give a whole folder, such as \
        /D=C:\Games\Trovenza." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    StrCpy $INSTDIR $1
  ${EndIf}
FunctionEnd

Section "Trovenza"
  SetShellVarContext current
  ; Stored as resolved, so that the uninstaller and a later install name the same folder.
  Push $INSTDIR
  Call UsableFullFolder
  Pop $0
  ${If} $0 == ""
    MessageBox MB_OK|MB_ICONSTOP "Cannot install into $\"$INSTDIR$\": give a whole folder, such as \
      C:\Games\Trovenza." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  StrCpy $INSTDIR $0
  ; Installed already in another folder: that copy is uninstalled first (where it runs in
  ; place, so that its answer is known), leaving the player's own files there.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 != $INSTDIR
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    DetailPrint "Trovenza is installed in $0: it is uninstalled from there and installed in $INSTDIR."
    MessageBox MB_OKCANCEL|MB_ICONINFORMATION "Trovenza is already installed in $0. It will be \
      uninstalled from there and installed in $INSTDIR." /SD IDOK IDOK replace
    SetErrorLevel 1
    Quit
  replace:
    ExecWait '"$0\uninstall.exe" /S _?=$0' $1
    ${If} $1 != 0
      MessageBox MB_OK|MB_ICONSTOP "Trovenza could not be uninstalled from $0. If it is running, \
        close it, then install again." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Trovenza.lnk" "$INSTDIR\trovenza.exe" "" "$INSTDIR\trovenza.exe" 0
  CreateShortcut "$SMPROGRAMS\Trovenza (window).lnk" "$INSTDIR\trovenza.exe" "--window" \
    "$INSTDIR\trovenza.exe" 0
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
  ; A running game keeps its program: nothing is removed then, and the answer is an error.
  ClearErrors
  Delete "$INSTDIR\trovenza.exe"
  ${If} ${Errors}
  ${AndIf} ${FileExists} "$INSTDIR\trovenza.exe"
    MessageBox MB_OK|MB_ICONSTOP "Trovenza is running: close it, then uninstall it again." /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
  Delete "$SMPROGRAMS\Trovenza.lnk"
  Delete "$SMPROGRAMS\Trovenza (window).lnk"
  ; Only what the installer put there: a file the player added keeps its folder.
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
