/*
 * Takes a compiled script through its life: Init empties the program, Comenzar runs the global
 * initialisers and Main, EjecutarTriggers makes the passes, and End runs the last trigger and
 * frees everything. Initialisers, triggers and typed statements share one block of globals, in
 * which handle variables hold slot numbers. Destructions wait in a queue until a pass is over.
 * Serializar writes or reads this state in one fixed order over a program already compiled.
 */
#include "script/ProgramaScript.h"

#include <algorithm>
#include <cstring>

#include "base/Archivo.h"
#include "script/Compilador.h"
#include "script/EntornoScript.h"
#include "script/GuardadoScript.h"

namespace {

// Source name of statements typed at run time.
constexpr char kFuenteSentencias[] = "CHAT";
// Room a saved trigger name is read back into.
constexpr int kTamNombreTriggerLeido = 256;
// A saved trigger-name entry takes at least its index and a length byte.
constexpr int64_t kBytesMinimosEntradaNombre = 5;

}  // namespace

CProgramaScript::~CProgramaScript() {
    End();
}

// End deletes the bound environment, so a new one has to be bound after Init, not before. The
// sizes, offsets and trigger indices are reset here because End leaves them as they were.
int CProgramaScript::Init() {
    End();
    inicializadoresGlobales.clear();
    tamGlobales = 0;
    globales.clear();
    triggers.clear();
    indiceMain = -1;
    indiceEnd = -1;
    nombreFichero.clear();
    destrucciones.Init();
    reloj = 0;
    handlesGlobales.clear();
    if (simbolos.Init() != 0 || nombresTriggers.Init(kCubetasNombresTriggers) != 0) {
        return 1;
    }
    inicializado = true;
    return 0;
}

void CProgramaScript::End() {
    if (inicializado) {
        // Comes first, while the globals and the environment still exist. The trigger is run
        // directly, whatever its state, since Comenzar marks it finished to keep the passes away
        // from it.
        if (indiceEnd >= 0) {
            TEstadoTrigger* estado = DarEstadoTrigger(indiceEnd);
            estado->indiceReanudar = -1;
            DarTrigger(indiceEnd)->Ejecutar(estado);
        }
        inicializadoresGlobales.clear();
        triggers.clear();
        globales.clear();
        destrucciones.Vaciar();
        nombresTriggers.Liberar();
        simbolos.Init();
        inicializado = false;
    }
    // Stands outside the test, so an environment bound to a program never initialised is freed
    // too.
    delete entorno;
    entorno = nullptr;
}

void CProgramaScript::VincularEntorno(CEntornoScript* nuevo) {
    // Binding the same environment again must not delete it; binding null frees the current one.
    if (entorno && entorno != nuevo) {
        delete entorno;
    }
    entorno = nuevo;
    if (entorno) {
        entorno->PonerPrograma(this);
    }
}

// The state points into the globals and at the program's value stack, so it must not outlive the
// program or a resize of the globals.
TEstadoTrigger CProgramaScript::EstadoGlobal(int32_t estadoInicial) {
    TEstadoTrigger estado;
    estado.globales = BloqueGlobales();
    estado.entorno = entorno;
    estado.estado = estadoInicial;
    estado.pila = &pila;
    return estado;
}

int CProgramaScript::Comenzar() {
    if (!inicializado) {
        return 1;
    }
    if (entorno) {
        entorno->PrepararFunciones();
        entorno->RegistrarFunciones();
    }
    nombresTriggers.Vaciar();
    for (size_t i = 0; i < triggers.size(); i++) {
        triggers[i].estado.entorno = entorno;
        triggers[i].estado.estado = TRIGGER_INACTIVO;
        // The compiler saw to it that names are unique: a refusal (out of memory) only leaves a
        // trigger that built-ins cannot name.
        (void)nombresTriggers.Insertar(triggers[i].trigger->DarNombre().c_str(), int32_t(i));
    }
    // Zeroed before the initialisers run, so a global without one begins at 0 on every start.
    std::fill(globales.begin(), globales.end(), uint8_t(0));
    TEstadoTrigger estado = EstadoGlobal(TRIGGER_TERMINADO);
    EjecutarInicializadores(inicializadoresGlobales, &estado);
    // Main is marked finished even if its run left it suspended; otherwise the first pass would
    // resume it.
    if (indiceMain >= 0) {
        DarTrigger(indiceMain)->Ejecutar(DarEstadoTrigger(indiceMain));
        DarEstadoTrigger(indiceMain)->estado = TRIGGER_TERMINADO;
    }
    if (indiceEnd >= 0) {
        DarEstadoTrigger(indiceEnd)->estado = TRIGGER_TERMINADO;
    }
    return 0;
}

// An idle trigger runs when it is active and its condition holds; a suspended one resumes without
// its condition being tested again; other states are passed over.
void CProgramaScript::EjecutarTriggers(int32_t tiempo) {
    destrucciones.Vaciar();
    if (entorno) {
        entorno->AntesDeTriggers();
    }
    for (TEntradaTrigger& entrada : triggers) {
        TEstadoTrigger* estado = &entrada.estado;
        CTriggerScript* trigger = entrada.trigger.get();
        if (estado->estado == TRIGGER_INACTIVO) {
            if (trigger->EstaActivo() && trigger->EvaluarCondicion(estado)) {
                trigger->Ejecutar(estado);
            }
        } else if (estado->estado == TRIGGER_SUSPENDIDO) {
            trigger->Ejecutar(estado);
        }
    }
    if (entorno) {
        entorno->DespuesDeTriggers();
    }
    // Applied after the loop: if trigger 2 queues trigger 5, trigger 5 still gets its turn in this
    // pass and is skipped from the next. Indices queued by DespuesDeTriggers count too.
    for (const auto* nodo = destrucciones.DarCabeza(); nodo; nodo = nodo->siguiente) {
        DarEstadoTrigger(nodo->elemento)->estado = TRIGGER_DESTRUIDO;
    }
    destrucciones.Vaciar();
    // Set last: with passes at 1000 and 1100, DarReloj gives 1000 throughout the second.
    reloj = tiempo;
}

int32_t CProgramaScript::BuscarIndiceTrigger(const char* nombre) const {
    int32_t indice = -1;
    const bool hay = nombre && nombresTriggers.DarNumCubetas() > 0 &&
                     nombresTriggers.Buscar(nombre, &indice) == 0;
    return hay ? indice : -1;
}

// Scans the triggers themselves, so it works before Comenzar has filled the name table. The name
// must not be null.
const CTriggerScript* CProgramaScript::BuscarTriggerPorNombre(const char* nombre) const {
    for (const TEntradaTrigger& entrada : triggers) {
        if (entrada.trigger->DarNombre() == nombre) {
            return entrada.trigger.get();
        }
    }
    return nullptr;
}

// The index is not checked here or when it is applied, so the caller must filter out a -1 from
// BuscarIndiceTrigger.
void CProgramaScript::EncolarDestruccion(int32_t indice) {
    destrucciones.Anyadir(indice);
}

void CProgramaScript::OlvidarHandle(const CHandle* handle) {
    const uint32_t ranura = CEntornoScript::RanuraDeHandle(handle);
    for (int32_t desplazamiento : handlesGlobales) {
        uint8_t* direccion = globales.data() + desplazamiento;
        uint32_t valor = 0;
        std::memcpy(&valor, direccion, sizeof valor);
        // Slot 0 is left out, or a handle without a slot would match a variable that holds 0.
        if (ranura != 0 && valor == ranura) {
            CEntornoScript::EscribirRanuraHandle(direccion, nullptr);
            return;
        }
    }
}

int CProgramaScript::EjecutarSentencia(const char* texto) {
    TSentenciaScript sentencia;
    if (CompilarSentenciaScript(kFuenteSentencias, texto, this, &sentencia) != 0) {
        return 1;
    }
    if (sentencia.expresion) {
        pila.Asegurar(sentencia.expresion->DarTemporales());
    }
    TEstadoTrigger estado = EstadoGlobal(TRIGGER_EJECUTANDO);
    estado.indiceReanudar = 0;
    sentencia.Ejecutar(&estado);
    // Waits until the statement has run, as it may still be using them before that.
    if (entorno) {
        entorno->LiberarHandlesDesechados();
    }
    return 0;
}

// One path serves both directions, and resultado carries the first error past the remaining steps.
// What was already read is not undone, so a failed load leaves a mixed state.
int CProgramaScript::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = archivo->SerializarMarca();
    SerializarIgual(archivo, &resultado, tamGlobales);
    SerializarBloqueScript(archivo, &resultado, BloqueGlobales(), tamGlobales);
    if (resultado == 0) resultado = archivo->SerializarMarca();
    SerializarIgual(archivo, &resultado, int32_t(triggers.size()));
    for (TEntradaTrigger& entrada : triggers) {
        if (resultado == 0) {
            resultado = entrada.trigger->Serializar(archivo, contexto, &entrada.estado, entorno);
        }
    }
    // Has to follow the globals block, whose raw bytes would otherwise overwrite the handle
    // variables restored here.
    SerializarHandlesBloque(archivo, &resultado, BloqueGlobales(), handlesGlobales, entorno);
    // Loading binds the built-ins itself, because Comenzar would zero the globals just read and
    // run Main again.
    if (resultado == 0 && cargando && entorno) {
        entorno->PrepararFunciones();
        entorno->RegistrarFunciones();
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = archivo->SerializarMarca();
    SerializarNombresTriggers(archivo, &resultado);
    if (resultado == 0) resultado = archivo->SerializarMarca();
    SerializarSiOk32(archivo, contexto, &resultado, &reloj);
    if (resultado == 0 && cargando) {
        inicializado = true;
        destrucciones.Vaciar();
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}

// The bucket count, the entry count, then each bucket's entries in chain order: the trigger
// index and the name.
void CProgramaScript::SerializarNombresTriggers(CArchivo* archivo, int* resultado) {
    if (!archivo->Escribiendo()) {
        LeerNombresTriggers(archivo, resultado);
        return;
    }
    int32_t cubetas = nombresTriggers.DarNumCubetas();
    int32_t entradas = nombresTriggers.DarNumEntradas();
    SerializarSiOk32(archivo, nullptr, resultado, &cubetas);
    SerializarSiOk32(archivo, nullptr, resultado, &entradas);
    for (int32_t i = 0; i < cubetas; i++) {
        for (auto* e = nombresTriggers.DarCubeta(i); e && *resultado == 0; e = e->siguiente) {
            int32_t indice = e->elemento;
            SerializarSiOk32(archivo, nullptr, resultado, &indice);
            if (*resultado == 0 && archivo->EscribirTexto(e->clave) != 0) {
                *resultado = 1;
            }
        }
    }
}

// A table read back must fit what a program can hold: 1 to 4,096 buckets, entries that the bytes
// left can hold, indices of this program's triggers, no name twice.
void CProgramaScript::LeerNombresTriggers(CArchivo* archivo, int* resultado) {
    int32_t cubetas = 0;
    int32_t entradas = 0;
    SerializarSiOk32(archivo, nullptr, resultado, &cubetas);
    SerializarSiOk32(archivo, nullptr, resultado, &entradas);
    // At 5 bytes an entry, a count of 20 needs at least 100 bytes left in the file, which bounds
    // the loop below.
    if (*resultado != 0 || cubetas < 1 || cubetas > kMaxCubetasNombresTriggers ||
        !CuentaLegible(archivo, entradas, kBytesMinimosEntradaNombre)) {
        *resultado = 1;
        return;
    }
    struct TEntradaNombre {
        int32_t indice;
        char nombre[kTamNombreTriggerLeido];
    };
    // Entries are gathered first, so the current table stays untouched until all of them have
    // passed, and they can then be inserted in reverse.
    std::vector<TEntradaNombre> leidas;
    for (int32_t i = 0; i < entradas; i++) {
        TEntradaNombre entrada{};
        SerializarSiOk32(archivo, nullptr, resultado, &entrada.indice);
        if (*resultado == 0 &&
            archivo->SerializarTexto(entrada.nombre, sizeof entrada.nombre) != 0) {
            *resultado = 1;
        }
        if (*resultado != 0 || entrada.indice < 0 || entrada.indice >= DarNumTriggers()) {
            *resultado = 1;
            return;
        }
        leidas.push_back(entrada);
    }
    // Uses the saved bucket count, since the count decides which chain a name falls into.
    if (nombresTriggers.Init(cubetas) != 0) {
        *resultado = 1;
        return;
    }
    // Each bucket puts its newest entry first: inserting backwards rebuilds every chain as saved.
    for (auto entrada = leidas.rbegin(); entrada != leidas.rend(); ++entrada) {
        // A chain saved as A, B, C receives C, then B, then A, and reads A, B, C again. A refused
        // insertion fails the load with the table partly filled.
        if (nombresTriggers.Insertar(entrada->nombre, entrada->indice) != 0) {
            *resultado = 1;
            return;
        }
    }
}
