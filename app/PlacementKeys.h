// The windows' placement entries under the profile section "Position".
#pragma once

inline constexpr wchar_t kMainPlacementKey[] = L"{08498238-9FCE-4F3C-861C-BE77C5E25FD5}";
inline constexpr wchar_t kProgressPlacementKey[] = L"{104A7F6F-FFA3-4293-B808-9578D46FEC55}";
