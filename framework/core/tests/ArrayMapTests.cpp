// CArray and CMap with element types that own memory.
#include "CoreTestUtil.h"

#include <vector>

namespace {

// A record copied by value, like the batch's task records.
struct Task {
    CString src;
    CString dst;
    // The default of -1 tells a record the array filled in by itself from one the test stored,
    // whose rates start at 0.
    int rate = -1;
    ULONGLONG samples = 0;
};

// Ends the thread that raised the array-bounds exception, with the exception code as exit code.
DWORD g_boundsThread = 0;
// A vectored handler sees the exceptions of the whole process, hence the check of the thread id.
// ExitThread does not return, so the faulting access is never resumed and the exception code
// reaches RunOnThread as the exit code.
LONG CALLBACK EndOnBoundsException(EXCEPTION_POINTERS* p) {
    if (p->ExceptionRecord->ExceptionCode == EXCEPTION_ARRAY_BOUNDS_EXCEEDED && GetCurrentThreadId() == g_boundsThread)
        ExitThread(EXCEPTION_ARRAY_BOUNDS_EXCEEDED);
    return EXCEPTION_CONTINUE_SEARCH;
}

// The thread starts suspended so that g_boundsThread holds its id before body can raise anything;
// the handler would otherwise miss an early exception. A result of 0 also stands for a thread that
// could not be created.
DWORD RunOnThread(LPTHREAD_START_ROUTINE body, void* arg) {
    HANDLE h = CreateThread(NULL, 0, body, arg, CREATE_SUSPENDED, &g_boundsThread);
    if (!h)
        return 0;
    ResumeThread(h);
    // After ten seconds the wait gives up, and a thread still running then reports STILL_ACTIVE
    // instead of its own result.
    WaitForSingleObject(h, 10000);
    DWORD code = 0;
    GetExitCodeThread(h, &code);
    CloseHandle(h);
    return code;
}

CString Name(int i) {
    CString s;
    s.Format(_T("C:\\in\\file%03d.wma"), i);
    return s;
}

}  // namespace

TEST(CArray, GrowsInsertsAndRemovesRecordsByValue) {
    CArray<Task, Task> tasks;
    for (int i = 0; i < 100; ++i) {
        Task t;
        t.src = Name(i);
        t.rate = i;
        EXPECT_EQ(i, tasks.Add(t));
        t.src = _T("changed after Add");  // the array holds its own copy
    }
    ASSERT_EQ(100, tasks.GetSize());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Name(i), tasks[i].src);

    Task front;
    front.src = _T("front");
    // The two copies push the old records up by two, so Name(0) now sits at index 2 and the size
    // is 102.
    tasks.InsertAt(0, front, 2);
    // The argument lives in the storage that the insertion shifts and may reallocate, so its value
    // has to be taken before anything moves.
    tasks.InsertAt(50, tasks[0]);  // an element of the array itself
    // Index 10 held Name(8), so Name(8) to Name(12) go: index 9 keeps Name(7), index 10 becomes
    // Name(13), the record inserted at 50 slides to 45, and 103 records become 98.
    tasks.RemoveAt(10, 5);
    ASSERT_EQ(98, tasks.GetSize());
    EXPECT_EQ(CString(_T("front")), tasks[0].src);
    EXPECT_EQ(CString(_T("front")), tasks[1].src);
    EXPECT_EQ(Name(7), tasks[9].src);
    EXPECT_EQ(Name(13), tasks[10].src);
    EXPECT_EQ(CString(_T("front")), tasks[45].src);
    EXPECT_EQ(Name(99), tasks[tasks.GetUpperBound()].src);

    CArray<Task, Task> copy;
    // Emptying the source afterwards shows that the copy owns its records.
    copy.Copy(tasks);
    tasks.RemoveAll();
    EXPECT_TRUE(tasks.IsEmpty());
    EXPECT_EQ(Name(99), copy[97].src);

    // InsertAt past the end fills the gap with default records.
    copy.SetSize(2);
    // With two records left, indexes 2 and 3 are filled with defaults and front lands at 4, which
    // makes five. SetAtGrow at 6 then adds one more default at 5.
    copy.InsertAt(4, front);
    ASSERT_EQ(5, copy.GetSize());
    EXPECT_TRUE(copy[2].src.IsEmpty());
    EXPECT_EQ(-1, copy[3].rate);
    copy.SetAtGrow(6, front);
    EXPECT_EQ(7, copy.GetSize());
}

TEST(CArray, IndexesOutsideRaiseInvalidArgument) {
    struct Key { int nColumn; int bAscending; };
    CArray<Key, Key&> keys;
    Key k{3, 1};
    keys.Add(k);
    EXPECT_EQ(3, keys[0].nColumn);
    EXPECT_EQ(sizeof(Key), sizeof(*keys.GetData()));
    EXPECT_TRUE(ThrowsFx<CInvalidArgException>([&] { keys.GetAt(1); }));
    EXPECT_TRUE(ThrowsFx<CInvalidArgException>([&] { keys[-1].nColumn = 0; }));
    EXPECT_TRUE(ThrowsFx<CInvalidArgException>([&] { keys.SetAt(5, k); }));
    // Two records are asked for where one exists. The call has to fail as a whole, which the
    // unchanged size below confirms.
    EXPECT_TRUE(ThrowsFx<CInvalidArgException>([&] { keys.RemoveAt(0, 2); }));
    EXPECT_EQ(1, keys.GetSize());

    CStringArray texts;
    texts.Add(_T("one"));
    texts.Add(CString(_T("two")));
    texts.InsertAt(1, _T("between"));
    EXPECT_EQ(CString(_T("between")), texts[1]);
    CUIntArray columns;
    columns.Add(4);
    EXPECT_EQ(4u, columns[0]);
}

TEST(CMap, LooksUpTextKeysAndOverwrites) {
    CMap<CString, LPCTSTR, int, int&> formats(10);
    // The 10 is the number of entries allocated at a time, not the number of buckets.
    // InitHashTable sets the buckets and comes before the first insertion.
    formats.InitHashTable(17);
    EXPECT_EQ(17u, formats.GetHashTableSize());
    formats.SetAt(_T("WMA"), 3);
    // The index operator inserts a missing key and returns a reference to its value.
    formats[_T("MP3")] = 2;

    int value = -1;
    CString key(_T("wma"));
    EXPECT_FALSE(formats.Lookup(key, value));  // keys are case-sensitive
    // A failed lookup leaves the caller's variable as it was.
    EXPECT_EQ(-1, value);
    key.MakeUpper();
    EXPECT_TRUE(formats.Lookup(key, value));
    EXPECT_EQ(3, value);
    // Setting an existing key replaces its value, so the count stays at 2.
    formats.SetAt(_T("WMA"), 7);
    EXPECT_TRUE(formats.Lookup(_T("WMA"), value));
    EXPECT_EQ(7, value);
    EXPECT_EQ(2, formats.GetCount());

    // Enough keys to chain every bucket and need several entry blocks.
    for (int i = 0; i < 500; ++i)
        formats.SetAt(Name(i), i);
    EXPECT_EQ(502, formats.GetCount());
    for (int i = 0; i < 500; i += 7) {
        ASSERT_TRUE(formats.Lookup(Name(i), value));
        EXPECT_EQ(i, value);
    }
    // The 250 even keys go, which leaves 502 - 250 = 252. Removing one of them again returns false
    // and changes nothing.
    for (int i = 0; i < 500; i += 2)
        EXPECT_TRUE(formats.RemoveKey(Name(i)));
    EXPECT_FALSE(formats.RemoveKey(Name(0)));
    EXPECT_EQ(252, formats.GetCount());
    EXPECT_FALSE(formats.Lookup(Name(10), value));
    EXPECT_TRUE(formats.Lookup(Name(11), value));

    // A walk meets every entry once.
    std::vector<int> seen(500, 0);
    int others = 0;
    POSITION pos = formats.GetStartPosition();
    // GetNextAssoc delivers the entry at pos and moves pos on, to null after the last. The value
    // stored with a file key is its number, so it can index seen; the two others are WMA and MP3.
    while (pos) {
        CString k;
        int v;
        formats.GetNextAssoc(pos, k, v);
        if (k.Find(_T("file")) >= 0)
            ++seen[v];
        else
            ++others;
    }
    EXPECT_EQ(2, others);
    // Odd keys were kept and must have been met exactly once, even ones were removed and must not
    // appear.
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(i % 2, seen[i]) << i;

    formats.RemoveAll();
    EXPECT_TRUE(formats.IsEmpty());
    EXPECT_EQ(nullptr, formats.GetStartPosition());
    // The map stays usable after RemoveAll without another InitHashTable.
    formats[_T("WMA")] = 3;
    EXPECT_EQ(1, formats.GetCount());
}

TEST(CMap, IntegerKeys) {
    CMap<int, int, CString, LPCTSTR> names;
    names.SetAt(1, _T("one"));
    names.SetAt(17, _T("seventeen"));  // the same bucket as 1 when hashed modulo 16
    CString s;
    EXPECT_TRUE(names.Lookup(17, s));
    EXPECT_EQ(CString(_T("seventeen")), s);
    EXPECT_FALSE(names.Lookup(2, s));
}

TEST(CSimpleArray, IndexOutsideRaisesArrayBoundsException) {
    struct ColumnState { BYTE bVisible; int nSavedWidth; int nSavedPosition; };
    CSimpleArray<ColumnState> states;
    states.Add(ColumnState{TRUE, 100, -1});
    states.InsertAt(0, ColumnState{FALSE, 50, 3});
    // Unlike CArray, this array refuses to insert past its end instead of filling the gap.
    EXPECT_FALSE(states.InsertAt(5, ColumnState{}));
    ASSERT_EQ(2, states.GetSize());
    EXPECT_EQ(50, states[0].nSavedWidth);
    EXPECT_EQ(100, states[1].nSavedWidth);

    // The handler goes to the front of the chain and has to be in place before Outside runs.
    PVOID handler = AddVectoredExceptionHandler(1, EndOnBoundsException);
    ASSERT_NE(nullptr, handler);
    struct Access {
        static DWORD WINAPI Inside(LPVOID p) { return static_cast<DWORD>(static_cast<CSimpleArray<ColumnState>*>(p)->operator[](1).nSavedWidth); }
        static DWORD WINAPI Outside(LPVOID p) { return static_cast<DWORD>(static_cast<CSimpleArray<ColumnState>*>(p)->operator[](2).nSavedWidth); }
    };
    // A valid index through the same route ends normally with the stored width, so the exit code
    // of Outside comes from the index alone.
    EXPECT_EQ(100u, RunOnThread(Access::Inside, &states));
    EXPECT_EQ(static_cast<DWORD>(EXCEPTION_ARRAY_BOUNDS_EXCEEDED), RunOnThread(Access::Outside, &states));
    RemoveVectoredExceptionHandler(handler);
    EXPECT_TRUE(states.RemoveAt(0));
    EXPECT_FALSE(states.RemoveAt(1));
}
