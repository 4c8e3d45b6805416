// The workbook module's entry (see XlsxModule.h). The module exports nothing
// else (xlsx_module.map): its writers bind to each other, never to the
// program's names of the same functions.
#include "XlsxModule.h"

extern "C" __attribute__((visibility("default"))) const XlsxModuleFunctions *HalvickXlsxFunctions()
{
    static const XlsxModuleFunctions functions{&WriteXlsx, &WriteXlsxRows};
    return &functions;
}
