/*
 * Walks from a world to its script's environment and finds a bool handle there by number; a
 * missing link at any stage gives null, so callers need to test only the last result.
 */
#include "interface/HandleBoolScript.h"

#include <cstring>

#include "script/ArgumentosScript.h"
#include "script/EntornoScript.h"
#include "script/Handle.h"
#include "script/ProgramaScript.h"
#include "script/ScriptMision.h"
#include "world/Mundo.h"

CEntornoScript* DarEntornoScript(CMundo* mundo) {
    CScriptMision* script = mundo ? mundo->DarScript() : nullptr;
    CProgramaScript* programa = script ? script->DarPrograma() : nullptr;
    return programa ? programa->DarEntorno() : nullptr;
}

CHandleBool* BuscarHandleBool(CEntornoScript* entorno, int32_t numero) {
    CHandle* handle = entorno ? entorno->BuscarHandle(numero) : nullptr;
    // The name decides the type, because the static_cast below checks nothing at run time.
    const bool esBool = handle && std::strcmp(handle->DarNombre(), kHandleBool) == 0;
    return esBool ? static_cast<CHandleBool*>(handle) : nullptr;
}
