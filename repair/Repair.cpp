// The Repair button: registers again every server DLL of the decoder
// control's component that lies beside the program, one at a time, and logs
// the outcome of each.
#include "MendrakeDlg.h"
#include "Registration.h"

#include <shlwapi.h>

namespace {

const char* const kServerDlls[] = {
    "NCTAudioCompress2.dll",     "NCTAudioDesign2.dll",        "NCTAudioDisplay2.dll",
    "NCTAudioFile2.dll",         "NCTAudioCDGrabber2.dll",     "NCTAudioInformation2.dll",
    "NCTAudioLibrary2.dll",      "NCTAudioPlayer2.dll",        "NCTAudioRecord2.dll",
    "NCTAudioTransform2.dll",    "NCTAudioVisualization2.dll", "NCTAudioVisualizationEx2.dll",
    "NCTDTMFRecognizer2.dll",    "NCTDXTransform2.dll",        "NCTTextToAudio2.dll",
    "NCTWavChunksEditor2.dll",   "NCTWMAFile2.dll",            "NCTWMABroadcastService2.dll",
};

}  // namespace

void CMendrakeDlg::OnRepair()
{
    const CStringA strRow('*', 60);
    AppendLog("\r" + strRow, MENDRAKE_BLUE);

    CStringA strSystemFolder;
    CStringA strProgramFolder;
    // Both are read whole and checked against their wide forms.
    const BOOL bSystemFolder = AfxGetSystemFolder(strSystemFolder);
    const BOOL bProgramFolder = AfxGetModuleFolder(NULL, strProgramFolder);
    // A folder that cannot be read whole gives no usable path: say so and register nothing.
    if (!bSystemFolder)
        AppendLog("Fail to read the system folder.", MENDRAKE_RED);
    if (!bProgramFolder)
        AppendLog("Fail to read the program folder.", MENDRAKE_RED);

    if (bSystemFolder && bProgramFolder) {
        const CStringA strRegsvr32 = strSystemFolder + "\\regsvr32.exe";
        for (const char* pszName : kServerDlls) {
            if (!::PathFileExistsA(strProgramFolder + pszName))
                continue;
            const CStringA strParameters = "\"" + strProgramFolder + pszName + "\" /s";
            if (RunToCompletion(strRegsvr32, strParameters))
                AppendLog(CStringA(pszName) + " repaired.", MENDRAKE_BLUE);
            else
                AppendLog("Fail to repair " + CStringA(pszName) + ".", MENDRAKE_RED);
        }
    }

    AppendLog(strRow + "\r\n", MENDRAKE_BLUE);
    AppendLog("Done!", MENDRAKE_BLUE);
    AppendLog("If you still can not run the program after the repairation, you need to reinstall the software.",
              MENDRAKE_BLUE);
}
