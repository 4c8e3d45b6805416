// The migration library libCorvelle.so: it finds the data of the service's
// earlier client program on this PC and hands it over. The program loads it
// by absolute path from the program folder; this header fixes the records and
// the exports both sides agree on.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr const char kCorvelleLibraryName[] = "libCorvelle.so";
// The earlier program's folder inside the user's data folder
// ($XDG_DATA_HOME, default ~/.local/share).
inline constexpr const char kCorvelleSourceFolderName[] = "HV 누리벨";

#pragma pack(push, 1)
// Texts are NUL-terminated CP949 inside their fixed arrays.
struct _MIGRATION_APP_INFO {
    char szId[257];
    char szPwd[257];
    int32_t nAutoRun;
    int32_t nExitToTray;
    int32_t nRunType;
    int32_t nMiniModeFix;
    int32_t nReserved;
};

struct _MIGRATION_TODO_ITEM {
    uint8_t reserved0[8];
    int32_t cm_color;
    int32_t reserved1;
    int32_t cm_xpos;
    int32_t cm_ypos;
    int32_t cm_width;
    int32_t cm_height;
    int64_t cm_seqno;
    uint8_t reserved2[10];
    char cm_phone[14];
    char cm_title[51];
    char cm_memo[513];
    char cm_regtime[22];
    int32_t cm_popup;
};

// The earlier program's 32-bit record held a 32-bit pointer here; this
// library's own layout holds a native one.
struct _MIGRATION_TODO_LIST {
    int32_t count;
    int32_t reserved;
    _MIGRATION_TODO_ITEM *data;
};

// Stands in for a window handle: the library reports its progress by
// posting (message, phase, step) through `post`, which must be safe to call
// from any thread and must not block.
using CorvellePostFn = void (*)(void *target, unsigned int uMsg, uintptr_t wParam, intptr_t lParam);
struct CorvelleWindow {
    CorvellePostFn post;
    void *target;
};
#pragma pack(pop)

static_assert(sizeof(_MIGRATION_APP_INFO) == 534);
static_assert(sizeof(_MIGRATION_TODO_ITEM) == 654);
static_assert(offsetof(_MIGRATION_TODO_ITEM, cm_seqno) == 32);
static_assert(offsetof(_MIGRATION_TODO_ITEM, cm_phone) == 50);
static_assert(offsetof(_MIGRATION_TODO_ITEM, cm_memo) == 115);
static_assert(offsetof(_MIGRATION_TODO_ITEM, cm_popup) == 650);
static_assert(sizeof(_MIGRATION_TODO_LIST) == 8 + sizeof(void *));

// Progress phases and steps the library posts.
inline constexpr int kCorvellePhaseCheck = 16;
inline constexpr int kCorvellePhaseMigration = 17;
inline constexpr int kCorvelleStepMigrationStart = 17;
inline constexpr int kCorvelleStepMigrationEnd = 18;

extern "C" {
// > 0 when the earlier program left data to take over.
int RequireMigration();
// Reports through `window` (a CorvelleWindow) with message uMsg, ending with
// phase 17 step 18; the return value carries nothing.
int DoMigration(void *window, unsigned int uMsg);
// Non-zero when *pInfo was filled.
int GetAPPInfo(_MIGRATION_APP_INFO *pInfo);
// 1 when *pList was filled; its items stay the library's until FreeToDoList.
int GetToDoListByEmail(const char *szEmail, _MIGRATION_TODO_LIST *pList);
int FreeToDoList(_MIGRATION_TODO_LIST *pList);

using RequireMigrationFn = int (*)();
using DoMigrationFn = int (*)(void *, unsigned int);
using GetAPPInfoFn = int (*)(_MIGRATION_APP_INFO *);
using GetToDoListByEmailFn = int (*)(const char *, _MIGRATION_TODO_LIST *);
using FreeToDoListFn = int (*)(_MIGRATION_TODO_LIST *);
}
