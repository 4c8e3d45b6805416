// Names by which the deliverables find each other's windows and files.
#pragma once

// The title of the main window and of the login window; the launcher and the
// spreadsheet add-in find the running program by it.
inline constexpr const char kMainWindowTitle[] = "HV 누리벨 Plus - 메인 프로그램.";
// The product title of message boxes.
inline constexpr const char kProductTitle[] = "HV 누리벨 Plus";
// The executables in the program folder.
inline constexpr const char kMainProgramFileName[] = "Halvick";
inline constexpr const char kLauncherProgramFileName[] = "Ostrand";
// The main program's single-instance lock, held from its start until its
// process ends; the launcher waits for it while a main program is ending.
inline constexpr const char kMainProgramMutexName[] = "7A91C3E4-5B2D-4f86-A0C7-E4D29B16BBBB";

// Copy-data message numbers.
inline constexpr unsigned long UM_EXTERNAL_PHONE_NUMBERS = 1045;
inline constexpr unsigned long UM_EXTERNAL_SHOW_NORMAL = 1048;
