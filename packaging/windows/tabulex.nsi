; Tabulex's installer (NSIS, Modern UI, in Spanish). scripts/windows.sh calls
;   makensis -DVERSION=1.01 -DSTAGE=<folder with Tabulex.exe and its DLLs> -DOUTFILE=<setup.exe> tabulex.nsi
; It installs the staged folder into Program Files\Tabulex with a Start-menu entry and an
; uninstaller. The program itself keeps its settings in %APPDATA%\Tabulex\Tabulex.ini; the only
; registry key is the installer's entry in the list of installed programs, removed on uninstall.
; A 64-bit installer for a 64-bit program (and Wine without its 32-bit half runs it).
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"

!ifndef VERSION
  !error "VERSION sin definir"
!endif
!ifndef STAGE
  !error "STAGE sin definir"
!endif
!ifndef OUTFILE
  !define OUTFILE "Tabulex-${VERSION}-setup.exe"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tabulex"

Name "Tabulex ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tabulex"
RequestExecutionLevel admin
BrandingText "Tabulex ${VERSION}"

!define MUI_ICON "${STAGE}\tabulex.ico"
!define MUI_UNICON "${STAGE}\tabulex.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Tabulex.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Abrir Tabulex"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "Tabulex"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de Tabulex"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "Software libre: GNU GPL, versión 3 o posterior"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Tabulex necesita Windows de 64 bits."
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Tabulex" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\Desinstalar.exe"

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\Tabulex"
  CreateShortcut "$SMPROGRAMS\Tabulex\Tabulex.lnk" "$INSTDIR\Tabulex.exe" "" "$INSTDIR\Tabulex.exe" 0
  CreateShortcut "$SMPROGRAMS\Tabulex\Desinstalar Tabulex.lnk" "$INSTDIR\Desinstalar.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tabulex"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tabulex.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Desinstalar.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Desinstalar.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Tabulex\Tabulex.lnk"
  Delete "$SMPROGRAMS\Tabulex\Desinstalar Tabulex.lnk"
  RMDir "$SMPROGRAMS\Tabulex"
  ; Only what the installer put there: the staged files are listed at build time.
  !include "${STAGE}.files.nsh"
  Delete "$INSTDIR\Desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
