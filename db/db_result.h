// Result codes of the data layer: 0 is success (also a read by key that
// found no row), every failure is negative.
#pragma once

enum : int {
    DBRET_OK = 0,
    DBRET_NO_ROW = -1,
    DBRET_EMPTY_TREE = -2,
    DBRET_NOT_BLOCKED = -10,
    DBRET_TEAM_SQL_ERROR = -21,
    DBRET_PK_DUPLICATE = -91,
    DBRET_NO_NEW_NUMBER = -92,
    DBRET_SQL_ERROR = -100,
    DBRET_SQL_ERROR_STEP2 = -101,
    DBRET_FAILED = -200,
};
