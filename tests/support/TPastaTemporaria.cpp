/*
 * Points ORVI_DRIVE at a fresh temporary folder while the object lives, then restores the earlier
 * value, or unsets the variable if it had none.
 */
#include "tests/support/TPastaTemporaria.h"

#include <cstdlib>

TPastaTemporaria::TPastaTemporaria()
{
    FTinhaDrive = qEnvironmentVariableIsSet("ORVI_DRIVE");
    FDriveAnterior = qgetenv("ORVI_DRIVE");
    qputenv("ORVI_DRIVE", FPasta.path().toUtf8());
}

TPastaTemporaria::~TPastaTemporaria()
{
    if (FTinhaDrive)
        qputenv("ORVI_DRIVE", FDriveAnterior);
    else
        qunsetenv("ORVI_DRIVE");
}
