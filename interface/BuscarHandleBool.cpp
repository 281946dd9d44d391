/*
 * Turns a stored script handle number into the live bool handle at the moment of use, giving null
 * when there is none, so callers have to test each result.
 */
#include "interface/BuscarHandleBool.h"

#include "script/EntornoScript.h"
#include "script/Handle.h"
#include "script/ProgramaScript.h"
#include "script/ScriptMision.h"
#include "world/Mundo.h"

CHandleBool* BuscarHandleBool(const CEntornoScript* entorno, const CMundo* mundo, int32_t numero) {
    if (numero < 0) {
        return nullptr;
    }
    // An environment passed in wins; the world's is sought only without one.
    if (!entorno && mundo && mundo->DarScript() && mundo->DarScript()->DarPrograma()) {
        entorno = mundo->DarScript()->DarPrograma()->DarEntorno();
    }
    CHandle* handle = entorno ? entorno->BuscarHandle(numero) : nullptr;
    return handle && handle->DarTipo() == HANDLE_BOOL ? static_cast<CHandleBool*>(handle)
                                                       : nullptr;
}
