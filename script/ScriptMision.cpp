/*
 * Owns the compiled program of a mission and the name of the file it came from, and passes each
 * phase of play on to that program. The calls build on each other: Init clears the state, Cargar
 * compiles, VincularEntorno attaches the environment, Comenzar starts play, and Actualizar then
 * runs the triggers. The phase calls do nothing while there is no program, so a mission whose
 * script did not compile can still go through them. Serializar stores the name and the program's
 * state, and a load rebuilds the program from that name before reading the state into it.
 */
#include "script/ScriptMision.h"

#include "base/Archivo.h"
#include "script/Compilador.h"
#include "script/ErroresScript.h"
#include "script/GuardadoScript.h"
#include "script/ProgramaScript.h"

CScriptMision::CScriptMision() = default;

CScriptMision::~CScriptMision() {
    End();
}

int CScriptMision::Init() {
    // Ending first means that a second Init discards the program of the earlier mission instead of
    // leaving it in place.
    End();
    LimpiarErroresScript();
    inicializado = true;
    return 0;
}

void CScriptMision::End() {
    // The flag is set by Init and by a successful load in Serializar, not by Cargar. A program
    // compiled without either of them is not released by this method, so Init has to come before
    // Cargar. The flag also makes a second End harmless, such as the one from the destructor.
    if (!inicializado) {
        return;
    }
    // unique_ptr clears its pointer before it deletes the object, so DarPrograma already returns
    // null while the program is being destroyed. The name is still set at that moment, and errors
    // queued during the destruction are removed by the clearing below.
    programa.reset();
    nombreFichero.clear();
    LimpiarErroresScript();
    inicializado = false;
}

int CScriptMision::Cargar(const char* fichero) {
    // The name is stored before compiling and stays stored when compiling fails. Null is kept as
    // an empty name, while the compiler receives the pointer as it was given.
    nombreFichero = fichero ? fichero : "";
    return CompilarScript(fichero, &programa);
}

void CScriptMision::VincularEntorno(CEntornoScript* entorno) {
    if (programa) {
        // Ownership of the environment passes to the program here. Without a program the call
        // leaves it untouched, so it remains with the caller.
        programa->VincularEntorno(entorno);
    }
}

int CScriptMision::Comenzar() {
    if (programa) {
        programa->Comenzar();
    }
    return 0;
}

void CScriptMision::Actualizar(int32_t tiempo) {
    if (programa) {
        programa->EjecutarTriggers(tiempo);
    }
}

int CScriptMision::Serializar(CArchivo* archivo, CContextoSerializacion* contexto,
                              CEntornoScript* entornoCargado) {
    // Refused before anything is read or written, so the archive's position does not change.
    if (!archivo || !contexto) {
        return 1;
    }
    // The same sequence of steps serves both directions, which keeps the order of the fields equal
    // when saving and loading. Only compiling, binding and setting the flag are limited to
    // loading.
    const bool cargando = !archivo->Escribiendo();
    int resultado = SaltarBloqueArchivo(archivo);
    // Takes the running result by address, so a failure here stops the steps below. On loading,
    // the name has to be read at this point because the compilation that follows depends on it.
    SerializarTextoScript(archivo, &resultado, &nombreFichero);
    if (resultado == 0 && cargando) {
        resultado = CompilarScript(nombreFichero.c_str(), &programa);
        if (resultado == 0) {
            // Binding waits until compilation has succeeded, because the program takes ownership.
            // It also comes before the program's state is read.
            programa->VincularEntorno(entornoCargado);
        }
    }
    if (resultado == 0) {
        // Saving without a program gives 1, and by then the first group step and the name have
        // already been handled.
        resultado = programa ? programa->Serializar(archivo, contexto) : 1;
    }
    if (resultado == 0 && cargando) {
        // A load can restore an object on which Init was never called. Without the flag, End would
        // return early and keep the program.
        inicializado = true;
    }
    if (resultado == 0) {
        // The closing group step is reached only when everything before it succeeded. After a
        // failure the archive stays where the failing step left it.
        resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}
