#include "Option.h"

#include <memory>

#include "FolderDialog.h"
#include "Settings.h"
#include "SettingsFile.h"
#include "TALODlg.h"
#include "resource.h"

namespace {

// One item per table entry, in table order: an item's index is the setting's value.
const LPCWSTR kFrequencyItems[SAMPLE_RATE_COUNT] = {
    L" Automatic (Fastest & Optimal Way, Recommended)",
    L"   8000 Hertz", L" 11025 Hertz", L" 12000 Hertz", L" 16000 Hertz",
    L" 22050 Hertz", L" 24000 Hertz", L" 32000 Hertz", L" 44100 Hertz",
};
const LPCWSTR kChannelItems[] = {
    L" Automatic (Fastest & Optimal Way, Recommended)", L" Mono", L" Stereo",
};
const LPCWSTR kBitrateItems[BITRATE_COUNT] = {
    L"   8 kbits per second", L"  16 kbits per second", L"  24 kbits per second", L"  32 kbits per second",
    L"  40 kbits per second", L"  48 kbits per second", L"  56 kbits per second", L"  64 kbits per second",
    L"  80 kbits per second", L"  96 kbits per second", L" 112 kbits per second", L" 128 kbits per second",
    L" 160 kbits per second", L" 192 kbits per second", L" 224 kbits per second", L" 256 kbits per second",
    L" 320 kbits per second",
};

const wchar_t kFolderPickerTitle[] = L"Specify the Output Folder";
const UINT kFolderPickerFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;

// A few short strings in a list of our own: adding them fails only when memory
// runs out, and then the list simply shows fewer items.
template <size_t N>
void AddItems(CComboBox& box, const LPCWSTR (&items)[N])
{
    for (LPCWSTR pszItem : items) box.AddString(pszItem);
}

}  // namespace

IMPLEMENT_DYNAMIC(COption, CDialog)

BEGIN_MESSAGE_MAP(COption, CDialog)
    ON_BN_CLICKED(IDOK, &COption::OnBnClickedOk)
    ON_BN_CLICKED(IDC_BROWSE_FOLDER, &COption::OnBrowseFolder)
    ON_BN_CLICKED(IDC_RESET, &COption::OnReset)
END_MESSAGE_MAP()

COption::COption(CWnd* pParent) : CDialog(IDD_OPTIONS, pParent) {}

COption::~COption() {}

void COption::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_FREQUENCY, m_cbFrequency);
    DDX_Control(pDX, IDC_CHANNEL_MODE, m_cbChannelMode);
    DDX_Control(pDX, IDC_BITRATE, m_cbBitrate);
}

BOOL COption::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_OUTPUT_FOLDER, g_strOutputFolder);
    FillCombos();
    return TRUE;
}

void COption::FillCombos()
{
    m_cbFrequency.ResetContent();
    m_cbChannelMode.ResetContent();
    m_cbBitrate.ResetContent();
    m_cbFrequency.SetDroppedWidth(256);
    SetDlgItemText(IDC_FREQUENCY_LABEL, L"Sampling Frequency:");
    SetDlgItemText(IDC_BITRATE_LABEL, L"Bits per Second:");
    AddItems(m_cbFrequency, kFrequencyItems);
    AddItems(m_cbChannelMode, kChannelItems);
    AddItems(m_cbBitrate, kBitrateItems);
    // The settings lie within their ranges (the file's values are checked on
    // reading), so every list gets a selection.
    m_cbFrequency.SetCurSel(g_nFreq);
    m_cbChannelMode.SetCurSel(g_nLameChannel);
    m_cbBitrate.SetCurSel(g_nLameBits);
}

void COption::OnBnClickedOk()
{
    GetDlgItemText(IDC_OUTPUT_FOLDER, g_strOutputFolder);
    if (g_strOutputFolder.IsEmpty()) {
        AfxMessageBox(L"Invalidate Output Folder!", MB_ICONERROR);
        return;
    }
    g_strOutputFolder = WithTrailingBackslash(g_strOutputFolder);
    g_nFreq = static_cast<short>(m_cbFrequency.GetCurSel());
    g_nLameChannel = static_cast<short>(m_cbChannelMode.GetCurSel());
    g_nLameBits = static_cast<short>(m_cbBitrate.GetCurSel());
    CDialog::OnOK();
}

void COption::OnBrowseFolder()
{
    // The picker starts at the stored setting, not at an earlier choice in the box.
    auto picker = std::make_unique<CFolderDialog>(kFolderPickerTitle, g_strOutputFolder, this, kFolderPickerFlags);
    if (picker->DoModal() == IDOK) SetDlgItemText(IDC_OUTPUT_FOLDER, picker->m_szFolderPath);
}

void COption::OnReset()
{
    if (AfxMessageBox(L"Reset ALL Options, Are You Sure?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
    // A file that cannot be deleted (read-only) is read back below, so the
    // dialog then shows the stored settings: that is the whole report.
    ::DeleteFileW(GetSettingsFilePath());
    g_pMainDlg->LoadSettings();
    SendMessage(WM_INITDIALOG, 0, 0);
    g_pMainDlg->UpdateEncoderStatus();
}

void CTALODlg::OnOptions()
{
    // The running batch's encoder reads the settings at each file.
    if (m_pBatch) return;
    COption dlg(NULL);
    // However it ends (even when it could not be created), the status bar
    // shows the settings now in force.
    dlg.DoModal();
    UpdateEncoderStatus();
}
