// The class id that the test COM server registers.
#pragma once
#define TEST_SERVER_CLSID L"{5B0E8C1A-6F4D-4C2B-9D3E-7A1F2C8B4E61}"
