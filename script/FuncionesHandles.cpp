// Built-ins for handles, waits and timers: creating handles, testing them, waiting until one has
// fired or a bool holds, and disposing of them.
#include <new>

#include "script/EntornoScript.h"
#include "script/Handle.h"

namespace {

// The handle an argument holds; NULL for a missing argument or another type.
CHandle* HandleArgumento(const CValorScript* argumentos, int cuenta) {
    // The count is tested before the first argument is read, so a call without arguments never
    // touches the array.
    return cuenta > 0 && argumentos[0].DarTipo() == SCRIPT_HANDLE ? argumentos[0].DarHandle()
                                                                  : nullptr;
}

// Whether the argument's handle has fired; NULL counts as fired.
bool Disparado(CEntornoScript* entorno, const CValorScript* argumentos, int cuenta) {
    // Since NULL counts as fired, waiting on a handle that was never created or was already
    // disposed of ends at once.
    CHandle* handle = HandleArgumento(argumentos, cuenta);
    return !handle || handle->EstaActivado(entorno->DarPrograma());
}

}  // namespace

// Disposes of the handle the argument refers to and then stores NULL in that same variable, so the
// script is not left holding a handle it has given up. The store happens even when there was no
// handle to dispose of.
int CEntornoScript::DisposeHandle(CValorScript*, CValorScript* argumentos, int cuenta) {
    if (cuenta < 1) {
        return 0;
    }
    if (CHandle* handle = LeerHandleReferencia(argumentos[0])) {
        DesecharHandle(handle);
    }
    EscribirHandleReferencia(argumentos[0], nullptr);
    return 0;
}

// The return code is the whole difference from HandleDisparado: 1 while the handle has not fired,
// 0 once it has, with the bool result saying the same.
int CEntornoScript::Wait(CValorScript* resultado, CValorScript* argumentos, int cuenta) {
    const bool disparado = Disparado(this, argumentos, cuenta);
    resultado->PonerBool(disparado);
    return disparado ? 0 : 1;
}

// Waits on the value passed with this call and not on a handle. No argument, or one that does not
// convert, counts as false and returns 1.
int CEntornoScript::WaitBool(CValorScript* resultado, CValorScript* argumentos, int cuenta) {
    bool cierto = false;
    if (cuenta > 0 && argumentos[0].ConvertirABool(&cierto) != 0) {
        cierto = false;
    }
    resultado->PonerBool(cierto);
    return cierto ? 0 : 1;
}

// A poll: it gives the same answer as Wait but returns 0 either way, so the script can branch on
// it.
int CEntornoScript::HandleDisparado(CValorScript* resultado, CValorScript* argumentos,
                                    int cuenta) {
    resultado->PonerBool(Disparado(this, argumentos, cuenta));
    return 0;
}

// Asks whether the variable holds a handle at all, fired or not, which HandleDisparado cannot tell
// because it counts NULL as fired.
int CEntornoScript::HandleInicializado(CValorScript* resultado, CValorScript* argumentos,
                                       int cuenta) {
    resultado->PonerBool(HandleArgumento(argumentos, cuenta) != nullptr);
    return 0;
}

int CEntornoScript::CrearTimer(CValorScript* resultado, CValorScript* argumentos, int cuenta) {
    float milisegundos = 0.0f;
    if (cuenta > 0) {
        // Without an argument the timer is set up with zero milliseconds.
        argumentos[0].ConvertirAFloat(&milisegundos);
    }
    // A failed allocation gives null instead of an exception. Init is then skipped and the null
    // goes on to DevolverHandleNuevo.
    CHandleTrgTimer* timer = new (std::nothrow) CHandleTrgTimer;
    if (timer) {
        timer->Init(TruncarFloatScript(milisegundos));
    }
    DevolverHandleNuevo(resultado, timer);
    return 0;
}

int CEntornoScript::CrearSemaforo(CValorScript* resultado, CValorScript*, int) {
    CHandleSemaforo* semaforo = new (std::nothrow) CHandleSemaforo;
    if (semaforo) {
        // The semaphore starts from zero.
        semaforo->Init(0);
    }
    DevolverHandleNuevo(resultado, semaforo);
    return 0;
}

int CEntornoScript::CrearHandle(CValorScript* resultado, CValorScript* argumentos, int cuenta) {
    DevolverHandleNuevo(resultado, CrearHandleScript(argumentos, cuenta));
    return 0;
}

// The strings are the names under which the methods are bound, so changing one breaks the scripts
// that call it.
int RegistrarFuncionesHandles(CEntornoScript* entorno) {
    entorno->VincularFuncionNativa("DisposeHandle", &CEntornoScript::DisposeHandle);
    entorno->VincularFuncionNativa("Wait", &CEntornoScript::Wait);
    entorno->VincularFuncionNativa("WaitBool", &CEntornoScript::WaitBool);
    entorno->VincularFuncionNativa("HandleDisparado", &CEntornoScript::HandleDisparado);
    entorno->VincularFuncionNativa("HandleInicializado", &CEntornoScript::HandleInicializado);
    entorno->VincularFuncionNativa("CrearTimer", &CEntornoScript::CrearTimer);
    entorno->VincularFuncionNativa("CrearSemaforo", &CEntornoScript::CrearSemaforo);
    entorno->VincularFuncionNativa("CrearHandle", &CEntornoScript::CrearHandle);
    return 0;
}
