// Registering and unregistering with regsvr32 in the test prefix. It changes
// the class registration that the other tests use, so it runs alone (SERIAL)
// and always leaves the built server registered.
#include "ControlTestSupport.h"
#include "TestSupport.h"

using namespace control_test;
using namespace testing_support;

namespace {

const wchar_t kClassKey[] = L"CLSID\\{6ED74AE3-8066-4385-AABA-243E033F75A3}";

bool ClassKeyExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kClassKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// A value of the class's InprocServer32 key (nullptr: the server's path).
std::wstring ServerOnRecord(const wchar_t* value = nullptr)
{
    wchar_t buf[4096];
    DWORD size = sizeof buf;
    std::wstring key = std::wstring(kClassKey) + L"\\InprocServer32";
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), value, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
        return {};
    return buf;
}

class Registration : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(RunRegsvr32(ServerPath()), 0); }
    // Whatever happened, the built server is registered again for the other tests.
    void TearDown() override { EXPECT_EQ(RunRegsvr32(ServerPath()), 0); }
};

TEST_F(Registration, UnregisteringRemovesTheClassAndRegisteringRestoresIt)
{
    Apartment apartment(COINIT_APARTMENTTHREADED);
    ComPtr<IWmaFileControl> control;
    ASSERT_TRUE(ClassKeyExists());

    ASSERT_EQ(RunRegsvr32(ServerPath(), true), 0);
    EXPECT_FALSE(ClassKeyExists());
    EXPECT_EQ(CreateControl(control), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(RunRegsvr32(ServerPath(), true), 0) << "unregistering twice is no failure";

    ASSERT_EQ(RunRegsvr32(ServerPath()), 0);
    EXPECT_HRESULT_SUCCEEDED(CreateControl(control));
}

// The registration names the DLL's own full path, wherever it lies, served
// in-process for both apartment models.
TEST_F(Registration, RecordsTheRegisteredCopysOwnPathForBothModels)
{
    TempDir dir(L"reg dir");
    const std::wstring copy = dir / L"NCTWMAFile2.dll";
    ASSERT_TRUE(CopyFileW(ServerPath().c_str(), copy.c_str(), FALSE));
    ASSERT_EQ(RunRegsvr32(copy), 0);
    EXPECT_EQ(lstrcmpiW(ServerOnRecord().c_str(), copy.c_str()), 0) << Narrow(ServerOnRecord());
    EXPECT_EQ(ServerOnRecord(L"ThreadingModel"), L"Both");
    {
        Apartment apartment(COINIT_APARTMENTTHREADED);
        ComPtr<IWmaFileControl> control;
        EXPECT_HRESULT_SUCCEEDED(CreateControl(control));
    }
    CoFreeUnusedLibrariesEx(0, 0);  // so that the copy can be deleted with its folder
    ASSERT_EQ(RunRegsvr32(ServerPath()), 0);
    EXPECT_EQ(lstrcmpiW(ServerOnRecord().c_str(), ServerPath().c_str()), 0) << Narrow(ServerOnRecord());
    EXPECT_EQ(ServerOnRecord(L"ThreadingModel"), L"Both");
}

}  // namespace
