// Resource ids of Quillary.
#pragma once

// Progress dialog
#define IDD_CONVERT_PROGRESS 170
#define IDC_SOURCE_PATH 1092
#define IDC_DEST_PATH 1093
