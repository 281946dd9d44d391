/*
 * Keeps the list of handles a script holds, binds script functions to native members and
 * implements the trigger, print and key built-ins. A handle enters through RegistrarHandle, which
 * numbers it, and script variables hold that number rather than a pointer, so each read goes back
 * through the list. Disposal has two stages: DesecharHandle moves the handle to a second list and
 * LiberarHandlesDesechados deletes it later. Init must come before PonerPrograma and
 * RegistrarFunciones, because it clears the program pointer and binding looks names up in that
 * program's symbol table.
 */
#include "script/EntornoScript.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/Archivo.h"
#include "base/Texto.h"
#include "script/Handle.h"
#include "script/ProgramaScript.h"
#include "script/SalidaScript.h"
#include "script/TecladoScript.h"

CEntornoScript::~CEntornoScript() {
    // Inside a destructor the call resolves to this class's End, not to an override, so a derived
    // class with its own teardown has to run it from its own destructor.
    End();
    LiberarHandlesDesechados();
}

int CEntornoScript::Init() {
    // The virtual call reaches a derived End, which can still use the program and the old handles
    // because the fields are reset only afterwards.
    End();
    handles.Init();
    programa = nullptr;
    siguienteNumero = 0;
    inicializado = true;
    return 0;
}

void CEntornoScript::End() {
    EliminarHandles();
    inicializado = false;
}

void CEntornoScript::EliminarHandles() {
    // The loop takes the head again on each turn instead of stepping from node to node, and
    // unlinks the handle before deleting it. The list therefore never holds a pointer to a deleted
    // handle while a destructor runs.
    while (TNodoLista<CHandle*>* nodo = handles.DarCabeza()) {
        CHandle* handle = nodo->elemento;
        handles.QuitarNodo(nodo);
        delete handle;
    }
}

int CEntornoScript::RegistrarFunciones() {
    if (programa) {
        // BuscarSimbolo is given no scope and uses the table's current one, so the scope is set
        // before the first binding. The results of the bindings below are ignored: a script that
        // does not declare one of these functions is no error.
        programa->DarSimbolos()->PonerAmbito(nullptr);
    }
    VincularFuncionNativa("Print", &CEntornoScript::Print);
    VincularFuncionNativa("ActivarTrigger", &CEntornoScript::ActivarTrigger);
    VincularFuncionNativa("DesactivarTrigger", &CEntornoScript::DesactivarTrigger);
    VincularFuncionNativa("DestruirTrigger", &CEntornoScript::DestruirTrigger);
    VincularFuncionNativa("GetAsyncKeyState", &CEntornoScript::GetAsyncKeyState);
    return 0;
}

int CEntornoScript::VincularFuncionNativa(const char* nombre, TFuncionNativa funcion) {
    // Without a program there is no symbol to find, so the call returns 1 just as for an
    // undeclared name. Binding a name twice leaves the later function in place.
    TSimboloScript* simbolo = programa ? programa->DarSimbolos()->BuscarSimbolo(nombre) : nullptr;
    if (!simbolo) {
        return 1;
    }
    simbolo->nativa = funcion;
    return 0;
}

int32_t CEntornoScript::RegistrarHandle(CHandle* handle) {
    handles.Anyadir(handle);
    // The handle takes the current number and the counter then moves on, so the value returned is
    // not the handle's own: after Init the first handle gets 0 and the call returns 1.
    handle->PonerNumero(siguienteNumero);
    // Numbers wrap rather than overflow; a negative one reads as NULL from a variable.
    siguienteNumero = int32_t(uint32_t(siguienteNumero) + 1);
    return siguienteNumero;
}

void CEntornoScript::DesregistrarHandle(CHandle* handle) {
    handles.QuitarNodo(handles.Buscar(handle));
}

CHandle* CEntornoScript::BuscarHandle(int32_t numero) const {
    // A linear search in list order. Once the counter has wrapped, two live handles could share a
    // number, and the earlier one in the list would be found.
    for (const TNodoLista<CHandle*>* nodo = handles.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->DarNumero() == numero) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

void CEntornoScript::DesecharHandle(CHandle* handle) {
    DesregistrarHandle(handle);
    // The search keeps a handle disposed of twice from entering the list twice, which would delete
    // it twice in LiberarHandlesDesechados.
    if (handle && !desechados.Buscar(handle)) {
        desechados.Anyadir(handle);
    }
}

void CEntornoScript::LiberarHandlesDesechados() {
    while (TNodoLista<CHandle*>* nodo = desechados.DarCabeza()) {
        CHandle* handle = nodo->elemento;
        desechados.QuitarNodo(nodo);
        delete handle;
    }
}

uint32_t CEntornoScript::RanuraDeHandle(const CHandle* handle) {
    // The shift by one frees 0 to mean NULL: handle number 0 is stored as 1 and number 41 as 42.
    // The addition is unsigned, so the largest number, 2147483647, becomes 2147483648 without
    // overflow and NumeroDeRanura turns it back. A null handle or a negative number gives 0.
    return handle && handle->DarNumero() >= 0 ? uint32_t(handle->DarNumero()) + 1 : 0;
}

void CEntornoScript::EscribirRanuraHandle(void* ranura, const CHandle* handle) {
    const uint32_t valor = RanuraDeHandle(handle);
    // Copied byte by byte because the slot is an untyped address that need not be aligned for a
    // 32-bit integer.
    std::memcpy(ranura, &valor, sizeof valor);
}

CHandle* CEntornoScript::LeerRanuraHandle(const void* ranura) const {
    uint32_t valor = 0;
    std::memcpy(&valor, ranura, sizeof valor);
    return valor ? BuscarHandle(NumeroDeRanura(valor)) : nullptr;
}

CHandle* CEntornoScript::LeerHandleReferencia(const CValorScript& referencia) const {
    const bool valida =
        referencia.DarTipo() == SCRIPT_PUNTERO_HANDLE && referencia.DarDireccion() != nullptr;
    return valida ? LeerRanuraHandle(referencia.DarDireccion()) : nullptr;
}

void CEntornoScript::EscribirHandleReferencia(const CValorScript& referencia,
                                              const CHandle* handle) {
    if (referencia.DarTipo() == SCRIPT_PUNTERO_HANDLE && referencia.DarDireccion()) {
        EscribirRanuraHandle(referencia.DarDireccion(), handle);
    }
}

void CEntornoScript::ImprimirValores(char* texto, size_t tamano, const CValorScript* valores,
                                     int cuenta) const {
    std::string linea;
    char pieza[kTamCargaValor + 16];
    for (int i = 0; i < cuenta; i++) {
        const CValorScript& valor = valores[i];
        // Types without a case below leave the piece empty, so they add nothing to the line.
        pieza[0] = 0;
        switch (valor.DarTipo()) {
        case SCRIPT_HANDLE:
            if (!valor.DarHandle()) {
                CopiarTextoCortado(pieza, sizeof pieza, "NULL");
            } else {
                valor.DarHandle()->Imprimir(pieza, sizeof pieza, programa);
            }
            break;
        case SCRIPT_FLOAT:
            FormatearFloatScript(valor.DarFloat(), pieza, sizeof pieza);
            std::strcat(pieza, " ");
            break;
        case SCRIPT_STRING: {
            // Each string is first tried as a trigger name. That form ends without a space, unlike
            // the quoted one, so an active trigger t1 followed by a true value prints as "t1:
            // ACTIVOTRUE ".
            const CTriggerScript* trigger =
                programa ? programa->BuscarTriggerPorNombre(valor.DarTexto()) : nullptr;
            if (trigger) {
                std::snprintf(pieza, sizeof pieza, "%s: %s", valor.DarTexto(),
                              trigger->EstaActivo() ? "ACTIVO" : "INACTIVO");
            } else {
                std::snprintf(pieza, sizeof pieza, "\"%s\" ", valor.DarTexto());
            }
            break;
        }
        case SCRIPT_BOOL:
            CopiarTextoCortado(pieza, sizeof pieza, valor.DarBool() ? "TRUE " : "FALSE ");
            break;
        default:
            break;
        }
        linea += pieza;
        // Once the text fills the buffer, further values could not show, so the loop stops and the
        // copy below cuts the line to size.
        if (linea.size() >= tamano) {
            break;
        }
    }
    CopiarTextoCortado(texto, tamano, linea);
}

int CEntornoScript::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (archivo->Escribiendo()) {
        // Sorting changes the live list itself, not a copy, and has to precede the writing loop,
        // which follows list order. On loading, the current handles are deleted first, so a load
        // that fails later does not bring them back.
        OrdenarHandlesParaGuardar();
    } else {
        EliminarHandles();
    }
    // When saving this is the number to write; when loading the list is empty by now and the value
    // is replaced by the one read.
    int32_t cuenta = handles.DarNumElementos();
    if (resultado != 0 || !SerializarCuenta(archivo, &resultado, &cuenta)) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (TNodoLista<CHandle*>* nodo = handles.DarCabeza(); nodo && resultado == 0;
             nodo = nodo->siguiente) {
            resultado = SerializarHandlePolimorfico(archivo, contexto, &nodo->elemento, mundo);
        }
    } else {
        for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
            CHandle* handle = nullptr;
            resultado = SerializarHandlePolimorfico(archivo, contexto, &handle, mundo);
            // A loaded handle goes straight into the list because RegistrarHandle would give it a
            // new number. It is added even if its record reported an error, so that the list owns
            // it; if the list refuses it, it is deleted here and the load fails.
            if (handle && !handles.Anyadir(handle)) {
                delete handle;
                resultado = 1;
            }
        }
    }
    SerializarSiOk32(archivo, contexto, &resultado, &siguienteNumero);
    if (resultado == 0 && !archivo->Escribiendo()) {
        inicializado = true;
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}

// Other kinds first, then objectives, then tactics, each group in list order: loading re-creates
// objectives after the strategies they belong to and tactics after the objectives.
void CEntornoScript::OrdenarHandlesParaGuardar() {
    std::vector<CHandle*> orden;
    // The -1 stands for every kind other than objective and tactic. A list of tactic T, objective
    // O1, strategy E, objective O2 becomes E, O1, O2, T. Each handle matches exactly one pass, so
    // none is lost or repeated when the list is rebuilt.
    for (int32_t tipo : {-1, int32_t(HANDLE_OBJETIVO), int32_t(HANDLE_TACTICA)}) {
        for (const TNodoLista<CHandle*>* nodo = handles.DarCabeza(); nodo; nodo = nodo->siguiente) {
            const int32_t propio = nodo->elemento->DarTipo();
            const bool otro = propio != HANDLE_OBJETIVO && propio != HANDLE_TACTICA;
            if (propio == tipo || (tipo == -1 && otro)) {
                orden.push_back(nodo->elemento);
            }
        }
    }
    handles.Vaciar();
    for (CHandle* handle : orden) {
        handles.Anyadir(handle);
    }
}

const char* CEntornoScript::TextoArgumento(const CValorScript* argumentos, int cuenta,
                                           int indice) {
    // The index is compared with the count first, so a call with too few arguments never reads
    // past the array.
    const bool hay = indice < cuenta && argumentos[indice].DarTipo() == SCRIPT_STRING;
    return hay ? argumentos[indice].DarTexto() : nullptr;
}

int CEntornoScript::BuscarTriggerArgumento(const CValorScript* argumentos, int cuenta) const {
    const char* nombre = TextoArgumento(argumentos, cuenta, 0);
    // An index of 0 or more implies that a program is set, which is why the trigger built-ins use
    // programa without testing it again.
    return programa && nombre ? programa->BuscarIndiceTrigger(nombre) : -1;
}

void CEntornoScript::DevolverHandleNuevo(CValorScript* resultado, CHandle* handle) {
    if (handle) {
        RegistrarHandle(handle);
    }
    resultado->PonerHandle(handle);
}

int CEntornoScript::Print(CValorScript*, CValorScript* argumentos, int cuenta) {
    // The text goes into a member, so DarLineaImpresa still gives the last printed line after the
    // call, until the next Print overwrites it.
    ImprimirValores(lineaImpresa, sizeof lineaImpresa, argumentos, cuenta);
    EscribirLineaScript(lineaImpresa);
    return 0;
}

int CEntornoScript::ActivarTrigger(CValorScript* resultado, CValorScript* argumentos, int cuenta) {
    const int indice = BuscarTriggerArgumento(argumentos, cuenta);
    if (indice >= 0) {
        programa->DarTrigger(indice)->PonerActivo(true);
    }
    resultado->PonerBool(indice >= 0);
    return 0;
}

int CEntornoScript::DesactivarTrigger(CValorScript* resultado, CValorScript* argumentos,
                                      int cuenta) {
    const int indice = BuscarTriggerArgumento(argumentos, cuenta);
    if (indice >= 0) {
        programa->DarTrigger(indice)->PonerActivo(false);
    }
    resultado->PonerBool(indice >= 0);
    return 0;
}

int CEntornoScript::DestruirTrigger(CValorScript* resultado, CValorScript* argumentos,
                                    int cuenta) {
    const int indice = BuscarTriggerArgumento(argumentos, cuenta);
    if (indice >= 0) {
        // The state is copied before the destruction is queued, so the inactive test below judges
        // the trigger as it was on entry. A trigger already destroyed is not queued again, yet the
        // script still gets true because the name was found.
        const int32_t estado = programa->DarEstadoTrigger(indice)->estado;
        if (estado != TRIGGER_DESTRUIDO) {
            programa->EncolarDestruccion(indice);
            if (estado == TRIGGER_INACTIVO) {
                programa->DarTrigger(indice)->PonerActivo(false);
            }
        }
    }
    resultado->PonerBool(indice >= 0);
    return 0;
}

int CEntornoScript::GetAsyncKeyState(CValorScript* resultado, CValorScript* argumentos,
                                     int cuenta) {
    const char* tecla = TextoArgumento(argumentos, cuenta, 0);
    CTecladoScript* teclado = DarTecladoScript();
    // Only the first character of the argument names the key. It goes through unsigned char so
    // that characters above 127 do not turn into negative codes. Where PuedeLeerTeclado refuses,
    // the script gets false without the keyboard being consulted.
    const bool pulsada = tecla && teclado && PuedeLeerTeclado() &&
                         teclado->EstaPulsada(static_cast<unsigned char>(tecla[0]));
    resultado->PonerBool(pulsada);
    return 0;
}
