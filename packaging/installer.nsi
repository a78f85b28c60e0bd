; Installer for the calculator and the screen saver.
; makensis -INPUTCHARSET UTF8 -DIXZ_VERSION_H=<version.h> -DIXZ_STAGE=<folder with the programs>
;          -DIXZ_OUTFILE=<setup.exe> [-DIXZ_SIGN_COMMAND=<command FILE DESCRIPTION>] installer.nsi
;
; Setup switches: /S silent, /ALLUSERS or /CURRENTUSER (the default), /ACTIVATE to make the
; screen saver the active one, /D=folder (last, unquoted) for another program folder.
; Uninstaller switches: /S silent, /REMOVESETTINGS to delete the screen saver's settings too.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!ifndef IXZ_VERSION_H | IXZ_STAGE | IXZ_OUTFILE
  !error "define IXZ_VERSION_H, IXZ_STAGE and IXZ_OUTFILE"
!endif

; Names and version come from the header the programs' version resources use.
!searchparse /file "${IXZ_VERSION_H}" `#define IXZ_VERSION_DOTTED "` VERSION `"`
!searchparse /file "${IXZ_VERSION_H}" `#define IXZ_PUBLISHER "` PUBLISHER `"`
!searchparse /file "${IXZ_VERSION_H}" `#define IXZ_COPYRIGHT "` COPYRIGHT `"`
!searchparse /file "${IXZ_VERSION_H}" `#define IXZ_MAKER_SITE "` MAKER_SITE `"`
!searchparse /file "${IXZ_VERSION_H}" `#define IXZ_CALCULATOR_NAME "` CALCULATOR_NAME `"`
; A maker's address without "://" is a file installed beside the programs (the README).
!searchreplace MAKER_NO_SCHEME "${MAKER_SITE}" "://" ""
!if "${MAKER_NO_SCHEME}" == "${MAKER_SITE}"
  !define MAKER_LINK "$INSTDIR\${MAKER_SITE}"
!else
  !define MAKER_LINK "${MAKER_SITE}"
!endif
!searchparse /file "${IXZ_VERSION_H}" `#define IXZ_SAVER_NAME "` SAVER_NAME `"`

; The uninstaller is made inside makensis and packed into the installer: a signing command
; signs it there, before it is packed.
!ifdef IXZ_SIGN_COMMAND
  !uninstfinalize '${IXZ_SIGN_COMMAND} "%1" "${CALCULATOR_NAME} ${VERSION} Uninstall"' = 0
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${CALCULATOR_NAME}"
!define DESKTOP_KEY "Control Panel\Desktop"
!define SETTINGS_KEY "Software\Microsoft\Screensavers\${SAVER_NAME}"
!define SAVER_FILE "zarerodi.scr"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATE_AND_SEND 3
!define ERROR_ELEVATION_REQUIRED 740

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh
!include x64.nsh

Name "${CALCULATOR_NAME} ${VERSION}"
OutFile "${IXZ_OUTFILE}"
BrandingText "${PUBLISHER}"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${CALCULATOR_NAME}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=0 "FileDescription" "${CALCULATOR_NAME} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

Var AllUsers        ; 1: program for every user, entries under HKLM
Var Activate        ; 1: make the saver the active one
Var ChosenDir       ; 1: /D= named the folder, keep it
Var SaverPath       ; where the saver file is, as the system should run it
Var ModeMine
Var ModeAll
Var ActivateBox
Var RemoveSettings  ; 1: the user asked to delete the saver's settings too
Var RemoveSettingsBox

; The calculator's own icon and a header picture of its own (ixtarolo/resources/make_images.py),
; from IXZ_PICTURES: copies dated at the commit, as makensis stores the pictures' file times.
!define IXZ_RESOURCES "${IXZ_PICTURES}"
!define MUI_ICON "${IXZ_RESOURCES}\ixtarolo.ico"
!define MUI_UNICON "${IXZ_RESOURCES}\ixtarolo.ico"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_BITMAP "${IXZ_RESOURCES}\installer-header.bmp"
!define MUI_HEADERIMAGE_UNBITMAP "${IXZ_RESOURCES}\installer-header.bmp"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${IXZ_RESOURCES}\installer-welcome.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${IXZ_RESOURCES}\installer-welcome.bmp"

; The licence on a page of its own first: its English text is the one that binds, in both
; languages, so the Spanish page shows it too, with a line above that says so.
!define MUI_LICENSEPAGE_TEXT_TOP "$(LicenceTop)"
!insertmacro MUI_PAGE_LICENSE "${IXZ_STAGE}\LICENSE"
Page custom OptionsPageShow OptionsPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\ixtarolo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(RunCalculator)"
!insertmacro MUI_PAGE_FINISH

UninstPage custom un.RemovePageShow un.RemovePageLeave
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH

; The first language is the one for systems in neither language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Spanish"

LangString LicenceTop ${LANG_ENGLISH} "You may use and pass on the programs under the MIT licence:"
LangString LicenceTop ${LANG_SPANISH} "Puede usar y distribuir los programas con la licencia MIT, en inglés:"
; Named as the files they open, in plain letters, which every code page can name.
LangString ReadmeLink ${LANG_ENGLISH} "${CALCULATOR_NAME} - README"
LangString ReadmeLink ${LANG_SPANISH} "${CALCULATOR_NAME} - LEEME"
LangString ReadmeFile ${LANG_ENGLISH} "README.txt"
LangString ReadmeFile ${LANG_SPANISH} "LEEME.txt"
LangString OptionsTitle ${LANG_ENGLISH} "Installation options"
LangString OptionsTitle ${LANG_SPANISH} "Opciones de instalación"
LangString OptionsSubtitle ${LANG_ENGLISH} "Choose who may use the programs and whether to start using the screen saver."
LangString OptionsSubtitle ${LANG_SPANISH} "Elija quién puede usar los programas y si desea usar ya el protector de pantalla."
LangString ModeMine ${LANG_ENGLISH} "Install just for &me (no administrator rights needed)"
LangString ModeMine ${LANG_SPANISH} "Instalar solo para &mí (no hacen falta derechos de administrador)"
LangString ModeAll ${LANG_ENGLISH} "Install for &all users of this computer (administrator rights needed)"
LangString ModeAll ${LANG_SPANISH} "Instalar para &todos los usuarios de este equipo (hacen falta derechos de administrador)"
LangString ActivateSaver ${LANG_ENGLISH} "Make ${SAVER_NAME} my &screen saver"
LangString ActivateSaver ${LANG_SPANISH} "Usar ${SAVER_NAME} como mi &protector de pantalla"
LangString RunCalculator ${LANG_ENGLISH} "Start ${CALCULATOR_NAME}"
LangString RunCalculator ${LANG_SPANISH} "Iniciar ${CALCULATOR_NAME}"
LangString DisplayName ${LANG_ENGLISH} "${CALCULATOR_NAME} and ${SAVER_NAME}"
LangString DisplayName ${LANG_SPANISH} "${CALCULATOR_NAME} y ${SAVER_NAME}"
LangString ShortcutComment ${LANG_ENGLISH} "RFC and CURP calculator"
LangString ShortcutComment ${LANG_SPANISH} "Calcula Homoclave del RFC y CURP."
LangString NeedsAdmin ${LANG_ENGLISH} "Installing for all users needs administrator rights. Start setup again with $\"Run as administrator$\"."
LangString NeedsAdmin ${LANG_SPANISH} "Para instalar para todos los usuarios hacen falta derechos de administrador. Vuelva a iniciar la instalación con $\"Ejecutar como administrador$\"."
LangString UnNeedsAdmin ${LANG_ENGLISH} "This installation is for all users: removing it needs administrator rights."
LangString UnNeedsAdmin ${LANG_SPANISH} "Esta instalación es para todos los usuarios: para quitarla hacen falta derechos de administrador."
LangString RemoveTitle ${LANG_ENGLISH} "Uninstall ${CALCULATOR_NAME}"
LangString RemoveTitle ${LANG_SPANISH} "Desinstalar ${CALCULATOR_NAME}"
LangString RemoveSubtitle ${LANG_ENGLISH} "Remove ${CALCULATOR_NAME} and ${SAVER_NAME} from this computer."
LangString RemoveSubtitle ${LANG_SPANISH} "Quitar ${CALCULATOR_NAME} y ${SAVER_NAME} de este equipo."
LangString RemoveFolder ${LANG_ENGLISH} "The programs will be removed from this folder:"
LangString RemoveFolder ${LANG_SPANISH} "Los programas se quitarán de esta carpeta:"
LangString RemoveSettings ${LANG_ENGLISH} "Also &delete my ${SAVER_NAME} settings"
LangString RemoveSettings ${LANG_SPANISH} "&Borrar también mi configuración de ${SAVER_NAME}"

; ---------------------------------------------------------------- shared helpers

!macro IsAdmin result
  UserInfo::GetAccountType
  Pop ${result}
!macroend

; Where the saver file goes for a mode, and the path the system runs it by.
!macro SetSaverPath
  ${If} $AllUsers = 1
    ; A 32-bit setup writing to System32 on 64-bit Windows lands in SysWOW64; the system,
    ; running 64-bit, must be told that real folder.
    ${If} ${RunningX64}
      StrCpy $SaverPath "$WINDIR\SysWOW64\${SAVER_FILE}"
    ${Else}
      StrCpy $SaverPath "$SYSDIR\${SAVER_FILE}"
    ${EndIf}
  ${Else}
    StrCpy $SaverPath "$INSTDIR\${SAVER_FILE}"
  ${EndIf}
!macroend

; Sets $0 to 1 when the value in $1 names our saver file, in any of the forms it may take.
!macro IsOurSaver UN
  Function ${UN}IsOurSaver
    Push $2
    StrCpy $0 0
    ${If} $1 != ""
      GetFullPathName /SHORT $2 $SaverPath
      ${If} $1 == $SaverPath
      ${OrIf} $1 == $2
        StrCpy $0 1
      ${ElseIf} $AllUsers = 1
      ${AndIf} $1 == "$SYSDIR\${SAVER_FILE}"
        StrCpy $0 1
      ${Else}
        ; The value may be the long form of a short path we wrote, or the other way round.
        ClearErrors
        GetFullPathName /SHORT $2 $1
        ${IfNot} ${Errors}
        ${AndIf} $2 != ""
          Push $3
          GetFullPathName /SHORT $3 $SaverPath
          ${If} $2 == $3
            StrCpy $0 1
          ${EndIf}
          Pop $3
        ${EndIf}
      ${EndIf}
    ${EndIf}
    Pop $2
  FunctionEnd
!macroend
!insertmacro IsOurSaver ""
!insertmacro IsOurSaver "un."

; The readme's Start-menu link under both of its names: the uninstaller may speak another
; language than the setup did.
!macro DeleteReadmeLinks
  Delete "$SMPROGRAMS\${CALCULATOR_NAME} - README.lnk"
  Delete "$SMPROGRAMS\${CALCULATOR_NAME} - LEEME.lnk"
!macroend

!macro SelectRoots
  ${If} $AllUsers = 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
!macroend

; ---------------------------------------------------------------- installer

Function .onInit
  ${GetParameters} $R0
  StrCpy $AllUsers 0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/CURRENTUSER" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 0
  ${EndIf}
  StrCpy $Activate 0
  ClearErrors
  ${GetOptions} $R0 "/ACTIVATE" $R1
  ${IfNot} ${Errors}
    StrCpy $Activate 1
  ${EndIf}

  ; /D= has already set the folder; otherwise it follows the mode.
  StrCpy $ChosenDir 0
  ${If} $INSTDIR != ""
    StrCpy $ChosenDir 1
  ${EndIf}

  ${If} $AllUsers = 1
    !insertmacro IsAdmin $R1
    ${If} $R1 != "Admin"
      ${IfNot} ${Silent}
        MessageBox MB_OK|MB_ICONSTOP "$(NeedsAdmin)"
      ${EndIf}
      SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
  ${EndIf}
  Call SetDefaultDir
FunctionEnd

; The folder of an earlier installation in this mode, so that an upgrade replaces it in place.
Function SetDefaultDir
  ${If} $ChosenDir = 1
    Return
  ${EndIf}
  !insertmacro SelectRoots
  ReadRegStr $R1 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R1 != ""
    StrCpy $INSTDIR $R1
  ${ElseIf} $AllUsers = 1
    StrCpy $INSTDIR "$PROGRAMFILES\${CALCULATOR_NAME}"
  ${Else}
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${CALCULATOR_NAME}"
  ${EndIf}
FunctionEnd

Function OptionsPageShow
  !insertmacro MUI_HEADER_TEXT "$(OptionsTitle)" "$(OptionsSubtitle)"
  nsDialogs::Create 1018
  Pop $R0
  ${NSD_CreateRadioButton} 0 0 100% 12u "$(ModeMine)"
  Pop $ModeMine
  ${NSD_AddStyle} $ModeMine ${WS_GROUP}
  ${NSD_CreateRadioButton} 0 16u 100% 12u "$(ModeAll)"
  Pop $ModeAll
  ${If} $AllUsers = 1
    ${NSD_Check} $ModeAll
  ${Else}
    ${NSD_Check} $ModeMine
  ${EndIf}
  ; Without administrator rights Program Files and System32 cannot be written.
  !insertmacro IsAdmin $R1
  ${If} $R1 != "Admin"
    EnableWindow $ModeAll 0
  ${EndIf}
  ${NSD_CreateCheckbox} 0 44u 100% 12u "$(ActivateSaver)"
  Pop $ActivateBox
  ${NSD_AddStyle} $ActivateBox ${WS_GROUP}
  ${If} $Activate = 1
    ${NSD_Check} $ActivateBox
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function OptionsPageLeave
  ${NSD_GetState} $ModeAll $R0
  ${If} $R0 = ${BST_CHECKED}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  ${NSD_GetState} $ActivateBox $R0
  ${If} $R0 = ${BST_CHECKED}
    StrCpy $Activate 1
  ${Else}
    StrCpy $Activate 0
  ${EndIf}
  Call SetDefaultDir
FunctionEnd

; Points the current user's screen saver at ours, remembering the one it replaces.
Function ActivateSaver
  ReadRegStr $1 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  Call IsOurSaver
  ; Already ours (an upgrade): keep what was remembered the first time.
  ${If} $0 = 0
    DeleteRegValue SHCTX "${UNINSTALL_KEY}" "PreviousScreenSaver"
    ${If} $1 != ""
      WriteRegStr SHCTX "${UNINSTALL_KEY}" "PreviousScreenSaver" $1
    ${EndIf}
    ; An empty value remembers that there was none.
    ClearErrors
    ReadRegStr $2 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${If} ${Errors}
      StrCpy $2 ""
    ${EndIf}
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "PreviousScreenSaveActive" $2
  ${EndIf}
  ; The short form has no blanks, so it is run correctly however the system quotes it.
  GetFullPathName /SHORT $2 $SaverPath
  ${If} $2 == ""
    StrCpy $2 $SaverPath
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $2
  System::Call 'user32::SystemParametersInfo(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATE_AND_SEND}) i'
FunctionEnd

Section "-Programs"
  !insertmacro SelectRoots
  !insertmacro SetSaverPath
  SetOutPath "$INSTDIR"
  File "${IXZ_STAGE}\ixtarolo.exe"
  File "${IXZ_STAGE}\ixtarolo-cli.exe"
  File "${IXZ_STAGE}\LICENSE"
  File "${IXZ_STAGE}\THIRD-PARTY-NOTICES.txt"
  File "${IXZ_STAGE}\LEEME.txt"
  File "${IXZ_STAGE}\README.txt"
  ${If} $AllUsers = 1
    ; Windows lists the screen savers found in the system folder.
    SetOutPath "$SYSDIR"
    File "${IXZ_STAGE}\${SAVER_FILE}"
    SetOutPath "$INSTDIR"
    Delete "$INSTDIR\${SAVER_FILE}"
  ${Else}
    ; Without administrator rights the saver stays here: Windows lists only the system
    ; folder's savers, but runs the one SCRNSAVE.EXE names from any folder.
    File "${IXZ_STAGE}\${SAVER_FILE}"
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${CALCULATOR_NAME}.lnk" "$INSTDIR\ixtarolo.exe" "" \
      "$INSTDIR\ixtarolo.exe" 0 SW_SHOWNORMAL "" "$(ShortcutComment)"
  ; The readme in the setup's language; an upgrade in the other language leaves no second link.
  !insertmacro DeleteReadmeLinks
  CreateShortcut "$SMPROGRAMS\$(ReadmeLink).lnk" "$INSTDIR\$(ReadmeFile)"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "$(DisplayName)"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${MAKER_LINK}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ixtarolo.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1

  ; "Apps and features" shows this size, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $0 $1 $2
  ${If} $AllUsers = 1
    ${GetSize} "$SYSDIR" "/M=${SAVER_FILE} /S=0K /G=0" $3 $1 $2
    IntOp $0 $0 + $3
  ${EndIf}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0

  ${If} $Activate = 1
    Call ActivateSaver
  ${EndIf}
SectionEnd

; ---------------------------------------------------------------- uninstaller


; Gives the user back the screen saver ours replaced, but only while ours is still the one set.
Function un.RestoreSaver
  ReadRegStr $1 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  Call un.IsOurSaver
  ${If} $0 = 0
    Return
  ${EndIf}
  ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "PreviousScreenSaver"
  ${If} $1 != ""
  ${AndIf} ${FileExists} $1
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $1
  ${Else}
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${EndIf}
  ClearErrors
  ReadRegStr $2 SHCTX "${UNINSTALL_KEY}" "PreviousScreenSaveActive"
  ${If} ${Errors}
    Return
  ${ElseIf} $2 == ""
    DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
  ${Else}
    System::Call 'user32::SystemParametersInfo(i ${SPI_SETSCREENSAVEACTIVE}, i $2, p 0, i ${SPIF_UPDATE_AND_SEND}) i'
  ${EndIf}
FunctionEnd

Function un.RemovePageShow
  !insertmacro MUI_HEADER_TEXT "$(RemoveTitle)" "$(RemoveSubtitle)"
  nsDialogs::Create 1018
  Pop $R0
  ${NSD_CreateLabel} 0 0 100% 12u "$(RemoveFolder)"
  Pop $R0
  ${NSD_CreateText} 0 14u 100% 12u "$INSTDIR"
  Pop $R0
  SendMessage $R0 ${EM_SETREADONLY} 1 0
  ${NSD_CreateCheckbox} 0 40u 100% 12u "$(RemoveSettings)"
  Pop $RemoveSettingsBox
  ${If} $RemoveSettings = 1
    ${NSD_Check} $RemoveSettingsBox
  ${EndIf}
  GetDlgItem $R0 $HWNDPARENT 1
  SendMessage $R0 ${WM_SETTEXT} 0 "STR:$(^UninstallBtn)"
  nsDialogs::Show
FunctionEnd

Function un.RemovePageLeave
  ${NSD_GetState} $RemoveSettingsBox $R0
  ${If} $R0 = ${BST_CHECKED}
    StrCpy $RemoveSettings 1
  ${Else}
    StrCpy $RemoveSettings 0
  ${EndIf}
FunctionEnd

Section "un.Uninstall"
  Call un.RestoreSaver
  Delete "$SMPROGRAMS\${CALCULATOR_NAME}.lnk"
  Delete "$INSTDIR\ixtarolo.exe"
  Delete "$INSTDIR\ixtarolo-cli.exe"
  !insertmacro DeleteReadmeLinks
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\LEEME.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\${SAVER_FILE}"
  ${If} $AllUsers = 1
    Delete "$SYSDIR\${SAVER_FILE}"
  ${EndIf}
  ; The copy of the uninstaller that runs this was started by the one in $INSTDIR, which may
  ; not have ended yet, and a running program cannot be deleted: try again for a while.
  StrCpy $R1 0
  ${Do}
    ClearErrors
    Delete "$INSTDIR\uninstall.exe"
    ${IfNot} ${Errors}
      ${Break}
    ${EndIf}
    IntOp $R1 $R1 + 1
    Sleep 100
  ${LoopUntil} $R1 >= 50
  ; Only if empty: files the user put there stay.
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; Only when asked for: the settings are the user's.
  ${If} $RemoveSettings = 1
    DeleteRegKey HKCU "${SETTINGS_KEY}"
  ${EndIf}
SectionEnd

Function un.onInit
  ${GetParameters} $R0
  ; The uninstaller sits in the program folder; the all-users entry names that folder.
  StrCpy $AllUsers 0
  ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R1 != ""
  ${AndIf} $R1 == $INSTDIR
    StrCpy $AllUsers 1
    !insertmacro IsAdmin $R1
    ${If} $R1 != "Admin"
      ; "Apps and features" starts the uninstaller without elevation: ask for it once.
      ClearErrors
      ${GetOptions} $R0 "/ELEVATED" $R1
      ${If} ${Errors}
        ExecShell "runas" '"$INSTDIR\uninstall.exe"' "$R0 /ELEVATED"
        ${IfNot} ${Errors}
          Quit
        ${EndIf}
      ${EndIf}
      ${IfNot} ${Silent}
        MessageBox MB_OK|MB_ICONSTOP "$(UnNeedsAdmin)"
      ${EndIf}
      SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
  ${EndIf}
  !insertmacro SelectRoots
  !insertmacro SetSaverPath

  ClearErrors
  StrCpy $RemoveSettings 0
  ${GetOptions} $R0 "/REMOVESETTINGS" $R1
  ${IfNot} ${Errors}
    StrCpy $RemoveSettings 1
  ${EndIf}
FunctionEnd
