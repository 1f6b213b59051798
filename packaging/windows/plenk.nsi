; Plenk's Windows installer (NSIS 3, Unicode).
;
;   makensis /DVERSION=1.0.1 /DDIST=C:\path\to\dist /DOUTFILE=C:\path\plenk-1.0.1-setup.exe plenk.nsi
;
; DIST is the folder `cmake --install` filled (bin\plenk.exe with its DLLs and
; Qt plug-ins). The installer installs for the current user, so neither it nor
; an update needs administrator rights, and registers the .plenk and
; .plenklib file types.
;
; Modes, chosen on the command line:
;   (none)     asks for the folder, installs, offers to start Plenk
;   /P         passive, as the updater runs it: a progress window, no
;              questions, closes itself when done, keeps the installed folder
;   /S         silent: no window at all
; and /D=FOLDER (last on the line) installs into FOLDER.

Unicode true
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!ifndef VERSION
  !error "Give the version: /DVERSION=x.y.z"
!endif
!ifndef DIST
  !error "Give the installed tree: /DDIST=folder"
!endif
!ifndef OUTFILE
  !define OUTFILE "plenk-${VERSION}-setup.exe"
!endif

!define PRODUCT "Plenk"
!define EXE "plenk.exe"
!define APP_KEY "Software\Plenk"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Plenk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Plenk"
InstallDirRegKey HKCU "${APP_KEY}" "InstallDir"
RequestExecutionLevel user
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "CompanyName" "${PRODUCT}"
VIAddVersionKey "LegalCopyright" "${PRODUCT} authors"

Var Passive

!define MUI_ICON "plenk.ico"
!define MUI_UNICON "plenk.ico"
!define MUI_ABORTWARNING

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\${EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "Start Plenk"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Function .onInit
  StrCpy $Passive 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/P" $R1
  ${IfNot} ${Errors}
    StrCpy $Passive 1
    SetAutoClose true
  ${EndIf}
FunctionEnd

Function SkipWhenPassive
  ${If} $Passive == 1
    Abort
  ${EndIf}
FunctionEnd

; An update runs while the old Plenk may still be ending; its program file
; stays locked until it has. Wait for it for up to 15 seconds.
Function WaitForRunningPlenk
  ${IfNot} ${FileExists} "$INSTDIR\bin\${EXE}"
    Return
  ${EndIf}
  StrCpy $R2 0
  ${Do}
    ClearErrors
    Delete "$INSTDIR\bin\${EXE}"
    ${IfNot} ${Errors}
      Return
    ${EndIf}
    IntOp $R2 $R2 + 1
    ${If} $R2 >= 30
      MessageBox MB_OK|MB_ICONSTOP "Plenk is still running. Close it and start the installer again." /SD IDOK
      Quit
    ${EndIf}
    Sleep 500
  ${Loop}
FunctionEnd

!macro RegisterType EXT PROGID DESCRIPTION MIME ICON
  WriteRegStr HKCU "Software\Classes\.${EXT}" "" "${PROGID}"
  WriteRegStr HKCU "Software\Classes\.${EXT}" "Content Type" "${MIME}"
  WriteRegStr HKCU "Software\Classes\.${EXT}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "${DESCRIPTION}"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\bin\${EXE},-${ICON}"
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\bin\${EXE}" "%1"'
!macroend

!macro UnregisterType EXT PROGID
  DeleteRegValue HKCU "Software\Classes\.${EXT}\OpenWithProgids" "${PROGID}"
  ReadRegStr $R0 HKCU "Software\Classes\.${EXT}" ""
  ${If} $R0 == "${PROGID}"
    DeleteRegKey HKCU "Software\Classes\.${EXT}"
  ${EndIf}
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
!macroend

Section "Plenk" SecMain
  SectionIn RO
  Call WaitForRunningPlenk
  SetOutPath "$INSTDIR"
  ; An older Plenk's programs go as a whole, so none of its files stay; a
  ; folder Plenk never installed into is left as it is.
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    RMDir /r "$INSTDIR\bin"
  ${EndIf}
  File /r "${DIST}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; File types; the icons are resources 2 and 3 of plenk.exe.
  !insertmacro RegisterType "plenk" "Plenk.Diagram" "Plenk diagram" "application/x-plenk" 2
  !insertmacro RegisterType "plenklib" "Plenk.Library" "Plenk asset library" "application/x-plenklib" 3
  WriteRegStr HKCU "Software\Classes\Applications\${EXE}\SupportedTypes" ".plenk" ""
  WriteRegStr HKCU "Software\Classes\Applications\${EXE}\SupportedTypes" ".plenklib" ""
  WriteRegStr HKCU "Software\Classes\Applications\${EXE}" "FriendlyAppName" "${PRODUCT}"
  ; SHCNE_ASSOCCHANGED: Explorer shows the new icons at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\bin\${EXE}"

  WriteRegStr HKCU "${APP_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${APP_KEY}" "Version" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\${EXE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  !insertmacro UnregisterType "plenk" "Plenk.Diagram"
  !insertmacro UnregisterType "plenklib" "Plenk.Library"
  DeleteRegKey HKCU "Software\Classes\Applications\${EXE}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  ; Only what the installer put there: the user's diagrams live elsewhere,
  ; and the settings, library and drafts in %APPDATA%\Plenk stay.
  RMDir /r "$INSTDIR\bin"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${APP_KEY}"
SectionEnd
